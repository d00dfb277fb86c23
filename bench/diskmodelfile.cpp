// Writes the circle region of the file benchmarks as a model file, for
// measuring other programs on the same mesh: karvel_diskmodel PARTS FILE.

#include "diskmodel.h"
#include "io/modelfile.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: karvel_diskmodel PARTS FILE\n");
        return 2;
    }
    const DiskModel disk(std::atoi(argv[1]));
    const ModelFile::Writing written = ModelFile::writeFile(argv[2], disk.model, disk.grid);
    if (!written.status) {
        std::fprintf(stderr, "%s\n", written.message.c_str());
        return 1;
    }
    std::printf("%zu triangles\n", disk.triangles());
    return 0;
}
