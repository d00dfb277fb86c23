// karvel-mesh: writes the meshes of a model file without the window.

#include "model/appmodel.h"
#include "model/modelinvariants.h"
#include "io/conformingmesh.h"
#include "model/grid.h"
#include "io/meshexport.h"
#include "io/modelfile.h"
#include "mesh/meshquality.h"

#include <algorithm>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int EXIT_BAD_FILE = 1;
constexpr int EXIT_BAD_ARGUMENTS = 2;

const char* const USAGE =
    "Usage: karvel-mesh [--info] MODEL.karvel [OUTPUT.msh|OUTPUT.vtu|OUTPUT.svg]\n"
    "       karvel-mesh --check MODEL.karvel\n"
    "\n"
    "Writes the meshes of the model's meshed regions into OUTPUT, as the window's\n"
    "Export Mesh does; the format follows OUTPUT's extension:\n"
    "  .msh  Gmsh MSH 4.1 (ASCII), with a physical group per name of the\n"
    "        boundary curves and of the regions, and one per unnamed curve\n"
    "        (\"segment_<k>\") and unnamed region (\"region_<k>\")\n"
    "  .vtu  VTK XML unstructured grid (ASCII), cell data \"region\" and \"group\"\n"
    "        (the tag of the region's physical group), field data: the tag of\n"
    "        each group of regions under its name\n"
    "  .svg  a picture of the model and its meshes\n"
    "\n"
    "Options:\n"
    "  --info  print, per meshed region, the element and node counts, the smallest\n"
    "          and largest angle (degrees, to 0.1), the smallest and largest\n"
    "          element area (6 significant digits), the number of inverted or\n"
    "          degenerate elements (area not positive), the smallest and mean\n"
    "          element quality (1 is ideal; radius ratio of a triangle, scaled\n"
    "          Jacobian of a quadrilateral) and the share of triangles with an\n"
    "          angle under 30 degrees; OUTPUT is then optional. An angle is\n"
    "          measured inside the element as its corners run counter-clockwise,\n"
    "          so a reflex corner reads above 180 and the corners of an element\n"
    "          that runs clockwise (inverted) read 360 less their angle; such an\n"
    "          element's area is negative; then, per physical group, its name,\n"
    "          dimension (1: curves, 2: regions), tag and number of elements\n"
    "  --check check that the model is sound: every curve, region and mesh keeps\n"
    "          the model's invariants (the ones Open checks); prints \"sound\" and\n"
    "          exits with 0, or tells the first broken one and exits with 1\n"
    "  --help  print this text\n"
    "\n"
    "Exit status: 0 on success, 1 when the model cannot be read or the output\n"
    "cannot be written (the reason on one line on standard error), 2 for bad\n"
    "arguments.\n";

struct Arguments {
    bool help = false;
    bool info = false;
    bool check = false;
    std::vector<std::string> files;
};

bool parseArguments(int argc, char* argv[], Arguments& args)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help")
            args.help = true;
        else if (arg == "--info")
            args.info = true;
        else if (arg == "--check")
            args.check = true;
        else if (arg.size() > 1 && arg[0] == '-')
            return false;
        else
            args.files.push_back(arg);
    }
    if (args.check)
        return args.help || (!args.info && args.files.size() == 1);
    const std::size_t needed = args.info ? 1 : 2;
    return args.help || (args.files.size() >= needed && args.files.size() <= 2);
}

std::string oneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// Whether the message starts by naming the file, as the file functions' do.
bool names(const std::string& message, const std::string& path)
{
    return message.size() > path.size() && message.compare(0, path.size(), path) == 0 &&
           (message[path.size()] == ':' || message[path.size()] == ' ');
}

// The message on one line after the program's name, the path named once.
void printError(const std::string& path, const std::string& message)
{
    std::cerr << "karvel-mesh: " << (names(message, path) ? "" : path + ": ") << oneLine(message)
              << "\n";
}

// Angles to a tenth of a degree, areas to six significant digits: more
// digits tell nothing of a mesh's shape.
std::string angleText(double degrees)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << degrees;
    return text.str();
}

std::string areaText(double area)
{
    std::ostringstream text;
    text << std::setprecision(6) << area;
    return text.str();
}

std::string qualityText(const MeshQuality::Summary& summary)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(3) << "quality " << summary.smallest << " smallest, "
         << summary.mean << " mean, " << summary.trianglesUnder30 << " of " << summary.triangleCount
         << " triangles";
    if (summary.triangleCount > 0)
        text << std::setprecision(1) << " ("
             << 100.0 * summary.trianglesUnder30 / summary.triangleCount << " %)";
    text << " under 30 degrees";
    return text.str();
}

void printInfo(const ConformingMesh& mesh, const AppModel& model)
{
    if (mesh.getRegions().empty())
        std::cout << "no meshed region\n";
    for (const ConformingMesh::Region& region : mesh.getRegions()) {
        const ConformingMesh::RegionQuality q = mesh.quality(region);
        const PatchMesh& patchMesh =
            model.getPatches()[static_cast<std::size_t>(region.patch)]->getMesh();
        std::cout << "region " << region.patch + 1 << ": " << region.elements.size()
                  << " elements, " << region.nodeCount << " nodes, angles " << angleText(q.minAngle)
                  << " to " << angleText(q.maxAngle) << " degrees, areas " << areaText(q.minArea)
                  << " to " << areaText(q.maxArea) << ", " << q.invertedOrDegenerate
                  << " inverted or degenerate, "
                  << qualityText(MeshQuality::summarize(patchMesh.points, patchMesh.elements))
                  << "\n";
    }
    for (const ConformingMesh::Group& group : mesh.getGroups())
        std::cout << "group \"" << group.name << "\": dimension " << group.dim << ", tag "
                  << group.tag << ", " << mesh.elementCount(group) << " elements\n";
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
    const bool hasOutput = args.files.size() == 2;
    if (hasOutput && !MeshExport::formatOf(args.files[1])) {
        std::cerr << "karvel-mesh: " << args.files[1]
                  << ": the output must end in .msh, .vtu or .svg\n";
        return EXIT_BAD_ARGUMENTS;
    }

    const std::string& modelPath = args.files[0];
    ModelFile::Reading reading = ModelFile::readFile(modelPath);
    if (!reading.status) {
        printError(modelPath, reading.message);
        return EXIT_BAD_FILE;
    }
    AppModel model(nullptr, nullptr, nullptr);
    ModelFile::install(std::move(reading.content), model, nullptr);

    // Open refuses a file that breaks an invariant; the model as installed is
    // checked once more as a whole.
    if (args.check) {
        const std::string broken = findBrokenModelInvariant(model);
        if (!broken.empty()) {
            printError(modelPath, broken);
            return EXIT_BAD_FILE;
        }
        std::cout << "sound\n";
        return EXIT_SUCCESS;
    }

    if (args.info) {
        const ConformingMesh::Building built = ConformingMesh::build(model);
        if (!built.status) {
            printError(modelPath, built.message);
            return EXIT_BAD_FILE;
        }
        printInfo(built.mesh, model);
    }
    // A message that does not name the output is about the model.
    if (hasOutput) {
        const MeshExport::Writing written = MeshExport::writeFile(args.files[1], model);
        if (!written.status) {
            printError(names(written.message, args.files[1]) ? args.files[1] : modelPath,
                       written.message);
            return EXIT_BAD_FILE;
        }
    }
    return EXIT_SUCCESS;
}
