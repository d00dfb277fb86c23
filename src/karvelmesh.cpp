// karvel-mesh: writes the meshes of a model file without the window.

#include "appmodel.h"
#include "conformingmesh.h"
#include "decimaltext.h"
#include "grid.h"
#include "meshexport.h"
#include "modelfile.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Exit codes given in the usage text; success is EXIT_SUCCESS, 0.
constexpr int EXIT_BAD_FILE = 1;
constexpr int EXIT_BAD_ARGUMENTS = 2;

const char* const USAGE =
    "Usage: karvel-mesh [--info] MODEL.karvel [OUTPUT.msh|OUTPUT.vtu|OUTPUT.svg]\n"
    "\n"
    "Writes the meshes of the model's meshed regions into OUTPUT, as the window's\n"
    "Export Mesh does; the format follows OUTPUT's extension:\n"
    "  .msh  Gmsh MSH 4.1 (ASCII), with a physical group per region and per\n"
    "        boundary segment\n"
    "  .vtu  VTK XML unstructured grid (ASCII), cell data \"region\"\n"
    "  .svg  a picture of the model and its meshes\n"
    "\n"
    "Options:\n"
    "  --info  print, per meshed region, the element and node counts, the smallest\n"
    "          and largest angle (degrees) and the smallest and largest element area;\n"
    "          OUTPUT is then optional\n"
    "  --help  print this text\n"
    "\n"
    "Exit status: 0 on success, 1 when the model cannot be read or the output\n"
    "cannot be written (the reason on one line on standard error), 2 for bad\n"
    "arguments.\n";

struct Arguments {
    bool help = false;
    bool info = false;
    std::vector<std::string> files;
};

// Flags may stand anywhere among the file names; any other argument that begins with a dash and is
// longer than one character is refused, so a lone "-" counts as a file name.
bool parseArguments(int argc, char* argv[], Arguments& args)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help")
            args.help = true;
        else if (arg == "--info")
            args.info = true;
        else if (arg.size() > 1 && arg[0] == '-')
            return false;
        else
            args.files.push_back(arg);
    }
    // With --info one file suffices, else a model and an output are needed; a third file is
    // refused, so "--info a b c" gives false. --help passes whatever the file count.
    const std::size_t needed = args.info ? 1 : 2;
    return args.help || (args.files.size() >= needed && args.files.size() <= 2);
}

// Keeps a reason that spans several lines on the single line of standard error that the usage text
// promises.
std::string oneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

void printInfo(const AppModel& model)
{
    const ConformingMesh mesh(model);
    // The message stands in for the list; the loop below then prints nothing.
    if (mesh.getRegions().empty())
        std::cout << "no meshed region\n";
    for (const ConformingMesh::Region& region : mesh.getRegions()) {
        const ConformingMesh::RegionQuality q = mesh.quality(region);
        // Regions are numbered from 1 for the user, the patch index plus one.
        std::cout << "region " << region.patch + 1 << ": " << region.elements.size()
                  << " elements, " << region.nodeCount << " nodes, angles "
                  << DecimalText::fromDouble(q.minAngle) << " to "
                  << DecimalText::fromDouble(q.maxAngle) << " degrees, areas "
                  << DecimalText::fromDouble(q.minArea) << " to "
                  << DecimalText::fromDouble(q.maxArea) << "\n";
    }
}

} // namespace

int main(int argc, char* argv[])
{
    Arguments args;
    if (!parseArguments(argc, argv, args)) {
        std::cerr << USAGE;
        return EXIT_BAD_ARGUMENTS;
    }
    if (args.help) {
        std::cout << USAGE;
        return EXIT_SUCCESS;
    }
    // Only with --info can there be a single file; with two, the second is the output.
    const bool hasOutput = args.files.size() == 2;
    // The extension is checked before the model is read, so a bad output name fails at once with
    // status 2.
    if (hasOutput && !MeshExport::formatOf(args.files[1])) {
        std::cerr << "karvel-mesh: " << args.files[1]
                  << ": the output must end in .msh, .vtu or .svg\n";
        return EXIT_BAD_ARGUMENTS;
    }

    ModelFile::Reading reading = ModelFile::readFile(args.files[0]);
    if (!reading.status) {
        std::cerr << "karvel-mesh: " << args.files[0] << ": " << oneLine(reading.message) << "\n";
        return EXIT_BAD_FILE;
    }
    // The model is built with null arguments, as no window exists here.
    AppModel model(nullptr, nullptr, nullptr);
    ModelFile::install(std::move(reading.content), model, nullptr);

    // With both --info and an output, the figures are printed before the file is written, and a
    // failed write still exits with 1 after them.
    if (args.info)
        printInfo(model);
    if (hasOutput) {
        const MeshExport::Writing written = MeshExport::writeFile(args.files[1], model);
        if (!written.status) {
            std::cerr << "karvel-mesh: " << oneLine(written.message) << "\n";
            return EXIT_BAD_FILE;
        }
    }
    return EXIT_SUCCESS;
}
