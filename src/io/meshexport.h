#ifndef MESHEXPORT_H
#define MESHEXPORT_H

#include <optional>
#include <string>

class AppModel;
class AppView;
class ConformingMesh;

// Writes the meshes of a model for other programs: Gmsh MSH 4.1 and VTK XML
// unstructured grids for solvers, both in ASCII, and an SVG picture of the
// model and its meshes drawn as the canvas draws them.
class MeshExport {
  public:
    enum class Format { MSH, VTU, SVG };

    struct Writing {
        bool status = false;
        std::string message;
    };

    // The format named by the file name's extension (.msh, .vtu, .svg, in any
    // letter case); none for another extension.
    static std::optional<Format> formatOf(const std::string& path);

    // Entities: a point per corner, a curve per boundary segment (tag k for
    // the k-th segment of the model, counting from 1) bounded by its corners'
    // points, a surface per meshed region (tag k for the k-th patch) bounded
    // by its curves; each node on the entity of lowest dimension it lies on.
    // Physical groups: ConformingMesh's groups, each curve and surface entity
    // carrying the tag of its group; the boundary edges are line elements of
    // their segment's curve.
    static std::string toMsh(const ConformingMesh& mesh);
    // Cell data "region": the tag k of the element's region, as in toMsh;
    // cell data "group": the tag of its region's physical group, as in toMsh.
    // Field data: per group of regions an array named after the group that
    // holds its tag.
    static std::string toVtu(const ConformingMesh& mesh);
    // The view's draw list, in its order and colours, the model's extent
    // fitted into a picture 800 units wide.
    static std::string toSvg(const AppView& view);

    // Chooses the format by the extension; refuses MSH and VTU for a model
    // without any meshed region or with a mesh that ConformingMesh refuses.
    static Writing writeFile(const std::string& path, AppModel& model);
};

#endif
