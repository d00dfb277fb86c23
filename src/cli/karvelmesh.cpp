// karvel-mesh: writes the meshes of a model file without the window.

#include "io/conformingmesh.h"
#include "io/meshexport.h"
#include "io/modeldocument.h"
#include "mesh/meshgenerator.h"
#include "mesh/meshquality.h"
#include "model/appmodel.h"
#include "model/modelinvariants.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// These match the usage text: 1 for a model that cannot be read or meshed or an output that cannot
// be written, 2 for bad arguments; success returns EXIT_SUCCESS.
constexpr int EXIT_BAD_FILE = 1;
constexpr int EXIT_BAD_ARGUMENTS = 2;

const char* const USAGE =
    "Usage: karvel-mesh [--info] MODEL.karvel [OUTPUT.msh|OUTPUT.vtu|OUTPUT.svg|OUTPUT.dxf]\n"
    "       karvel-mesh --mesh [--generator NAME] [--info] MODEL.karvel OUTPUT\n"
    "       karvel-mesh --check MODEL.karvel\n"
    "       karvel-mesh --import DRAWING.dxf OUTPUT.karvel\n"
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
    "  .dxf  the model's curves as a DXF drawing, their names as layers (the\n"
    "        window's Export Drawing)\n"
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
    "  --mesh  mesh every region first, as the window's Mesh command does, over\n"
    "          the subdivision points each curve has in the file (a curve without\n"
    "          them is one part), with the generator and settings of the region's\n"
    "          stored mesh; a region without a mesh is meshed by the --generator\n"
    "          given, else left unmeshed, which a line on standard error tells.\n"
    "          A region the generator refuses stops the command (exit status 1)\n"
    "          and nothing is written. The model file is not changed\n"
    "  --generator NAME  with --mesh, the generator of the regions without a\n"
    "          mesh, with its default settings: bilinear, trilinear, delaunay,\n"
    "          quality_triangles or quadrilaterals\n"
    "  --check check that the model is sound: every curve, region and mesh keeps\n"
    "          the model's invariants (the ones Open checks); prints \"sound\" and\n"
    "          exits with 0, or tells the first broken one and exits with 1\n"
    "  --import  add the curves of the DXF drawing to an empty model, as the\n"
    "          window's Import DXF does, print what was imported and skipped, and\n"
    "          save the model to OUTPUT.karvel\n"
    "  --help  print this text\n"
    "\n"
    "Exit status: 0 on success, 1 when the model cannot be read or meshed or the\n"
    "output cannot be written (the reason on one line on standard error), 2 for\n"
    "bad arguments.\n";

// parseArguments fills this in one pass. Flags may appear in any order, mixed with the file names,
// and the files are kept in the order given.
struct Arguments {
    bool help = false;
    bool info = false;
    bool check = false;
    bool mesh = false;
    bool importing = false;
    // The generator code of --generator; 0 without it.
    int generator = 0;
    std::vector<std::string> files;
};

// The generator codes by the names scripts give them.
std::optional<int> generatorNamed(const std::string& name)
{
    const std::pair<const char*, int> names[] = {
        {"bilinear", MeshGenerator::TRANSFIN_BILINEAR},
        {"trilinear", MeshGenerator::TRANSFIN_TRILINEAR},
        {"delaunay", MeshGenerator::DELAUNAY_TRIANGULATION},
        {"quality_triangles", MeshGenerator::QUALITY_TRIANGLES},
        {"quadrilaterals", MeshGenerator::QUADRILATERALS}};
    // Names must match exactly, case included; for an unknown name the function returns nullopt,
    // and parseArguments then rejects the command line.
    for (const auto& [known, code] : names)
        if (name == known)
            return code;
    return std::nullopt;
}

bool parseArguments(int argc, char* argv[], Arguments& args)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            args.help = true;
        } else if (arg == "--info") {
            args.info = true;
        } else if (arg == "--check") {
            args.check = true;
        } else if (arg == "--import") {
            args.importing = true;
        } else if (arg == "--mesh") {
            args.mesh = true;
        } else if (arg == "--generator") {
            // --generator always takes the next argument, even one that looks like an option, so
            // "--generator --mesh" is an unknown name and fails, as does --generator as the last
            // argument.
            const std::optional<int> code = i + 1 < argc ? generatorNamed(argv[++i]) : std::nullopt;
            if (!code)
                return false;
            args.generator = *code;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return false;
        } else {
            args.files.push_back(arg);
        }
    }
    // --help succeeds with any flags or file count, but an unknown option has already returned
    // false inside the loop.
    if (args.help)
        return true;
    // --generator is accepted only together with --mesh.
    if (args.generator != 0 && !args.mesh)
        return false;
    // --import and --check each exclude the other modes; since --import is tested first, giving
    // both fails there.
    if (args.importing)
        return !args.info && !args.mesh && !args.check && args.files.size() == 2;
    if (args.check)
        return !args.info && !args.mesh && args.files.size() == 1;
    // Without --mesh, --info needs only the model; every other form needs a model and an output,
    // and no form takes a third file. For example, "--mesh --info a.karvel" has one file but needs
    // two, so it fails.
    const std::size_t needed = args.info && !args.mesh ? 1 : 2;
    return args.files.size() >= needed && args.files.size() <= 2;
}

// A file command's refusal without its heading line, which only the window needs.
std::string reasonOf(const CommandResult& refusal)
{
    // A message without a newline is kept whole; otherwise only the text after the first newline
    // is kept.
    const std::size_t headingEnd = refusal.message.find('\n');
    return headingEnd == std::string::npos ? refusal.message
                                           : refusal.message.substr(headingEnd + 1);
}

std::string oneLine(std::string text)
{
    // Multi-line reasons are joined into one line, which keeps the one-line error form the usage
    // text promises.
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// Whether the message starts by naming the file, as the file functions' do.
bool names(const std::string& message, const std::string& path)
{
    // The message must be longer than the path, and the path must be followed by ':' or ' ', so a
    // path "a" does not match a message starting "ab".
    return message.size() > path.size() && message.compare(0, path.size(), path) == 0 &&
           (message[path.size()] == ':' || message[path.size()] == ' ');
}

// The message on one line after the program's name, the path named once.
void printError(const std::string& path, const std::string& message)
{
    // With path "m.karvel", the message "m.karvel: bad" is printed as is after the prefix, while
    // the message "bad" gets "m.karvel: " added first; both print "karvel-mesh: m.karvel: bad".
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
    // Without std::fixed, the precision counts significant digits, so 0.000123456789 prints as
    // 0.000123457.
    text << std::setprecision(6) << area;
    return text.str();
}

// Quality values print with three decimals; the precision is then set to one for the share of
// triangles under 30 degrees, so 3 of 12 prints 25.0 %.
std::string qualityText(const MeshQuality::Summary& summary)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(3) << "quality " << summary.smallest << " smallest, "
         << summary.mean << " mean, " << summary.trianglesUnder30 << " of " << summary.triangleCount
         << " triangles";
    // The percentage is left out when there are no triangles, since it would divide by zero.
    if (summary.triangleCount > 0)
        text << std::setprecision(1) << " ("
             << 100.0 * summary.trianglesUnder30 / summary.triangleCount << " %)";
    text << " under 30 degrees";
    return text.str();
}

void printInfo(const ConformingMesh& mesh, const AppModel& model)
{
    // The group loop below still runs after this line, so groups are listed even when no region is
    // meshed.
    if (mesh.getRegions().empty())
        std::cout << "no meshed region\n";
    for (const ConformingMesh::Region& region : mesh.getRegions()) {
        const ConformingMesh::RegionQuality q = mesh.quality(region);
        // region.patch indexes the model's patches starting at 0 and is printed starting at 1. The
        // quality summary comes from the patch's own mesh, while the counts, angles and areas come
        // from the conforming mesh.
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

bool isDrawing(const std::string& path)
{
    // The comparison ignores case, so "OUT.DXF" counts as a drawing; the extension includes its
    // dot. The cast to unsigned char keeps tolower defined for bytes above 127.
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".dxf";
}

// --import: the drawing's curves into an empty model, saved.
int importDrawing(const std::string& drawingPath, const std::string& modelPath)
{
    // The import goes into a fresh document, and nothing is saved if the import fails.
    ModelDocument document;
    const CommandResult imported = document.importDrawing(drawingPath);
    if (!imported.status) {
        printError(drawingPath, reasonOf(imported));
        return EXIT_BAD_FILE;
    }
    // On success the message is the report of what was imported and skipped, printed to standard
    // output.
    std::cout << imported.message << "\n";
    const CommandResult saved = document.save(modelPath);
    if (!saved.status) {
        printError(modelPath, reasonOf(saved));
        return EXIT_BAD_FILE;
    }
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char* argv[])
{
    Arguments args;
    // Bad arguments print the usage to standard error; --help prints it to standard output.
    if (!parseArguments(argc, argv, args)) {
        std::cerr << USAGE;
        return EXIT_BAD_ARGUMENTS;
    }
    if (args.help) {
        std::cout << USAGE;
        return EXIT_SUCCESS;
    }
    // --import reads no model and returns before the output extension is checked.
    if (args.importing)
        return importDrawing(args.files[0], args.files[1]);
    const bool hasOutput = args.files.size() == 2;
    const bool drawingOutput = hasOutput && isDrawing(args.files[1]);
    // The output's extension is checked before the model is opened, so a bad one fails with status
    // 2 without reading anything. A .dxf output goes to exportDrawing; any other output must be a
    // format that MeshExport::formatOf accepts.
    if (hasOutput && !drawingOutput && !MeshExport::formatOf(args.files[1])) {
        std::cerr << "karvel-mesh: " << args.files[1]
                  << ": the output must end in .msh, .vtu, .svg or .dxf\n";
        return EXIT_BAD_ARGUMENTS;
    }

    const std::string& modelPath = args.files[0];
    ModelDocument document;
    const CommandResult opened = document.open(modelPath);
    if (!opened.status) {
        printError(modelPath, reasonOf(opened));
        return EXIT_BAD_FILE;
    }
    const AppModel& model = document.getModel();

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

    if (args.mesh) {
        // args.generator is 0 without --generator; in that case the usage text says regions
        // without a stored mesh stay unmeshed.
        const CommandResult meshed = document.meshAsStored(args.generator);
        if (!meshed.status) {
            // Unlike the file commands' refusals, this message is printed whole, without removing
            // a heading line.
            printError(modelPath, meshed.message);
            return EXIT_BAD_FILE;
        }
        // On success each line of the message is a note, such as a region left unmeshed, sent to
        // standard error without changing the exit status.
        std::istringstream notes(meshed.message);
        for (std::string note; std::getline(notes, note);)
            printError(modelPath, note);
    }

    if (args.info) {
        // --info builds its own conforming mesh from the model; if that fails, the command stops
        // before any output file is written.
        const ConformingMesh::Building built = ConformingMesh::build(model);
        if (!built.status) {
            printError(modelPath, built.message);
            return EXIT_BAD_FILE;
        }
        printInfo(built.mesh, model);
    }
    // A message that does not name the output is about the model.
    if (hasOutput) {
        const CommandResult written = drawingOutput ? document.exportDrawing(args.files[1])
                                                    : document.exportMesh(args.files[1]);
        if (!written.status) {
            const std::string reason = reasonOf(written);
            // A reason that starts with the output path is printed as it is; any other reason gets
            // the model path as its prefix.
            printError(names(reason, args.files[1]) ? args.files[1] : modelPath, reason);
            return EXIT_BAD_FILE;
        }
    }
    return EXIT_SUCCESS;
}
