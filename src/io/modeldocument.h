#ifndef MODELDOCUMENT_H
#define MODELDOCUMENT_H

#include "model/appmodel.h"
#include "model/commandresult.h"
#include "model/grid.h"

#include <string>
#include <vector>

class MeshPatch;
class MeshSegment;
class UserMessenger;

// A model with its grid and every command on it, with explicit arguments:
// the geometric commands of AppModel and the file commands New, Open, Save
// and Export. The one path of every caller that gives commands: the window
// (through the selection forms of its model), karvel-mesh and scripts.
// A refused command returns the message the window shows and changes
// nothing.
class ModelDocument {
  public:
    // A model that speaks to nobody, for scripts and karvel-mesh.
    ModelDocument();
    // A model whose selection forms use the window's messenger and
    // parameters; each may be null.
    ModelDocument(UserMessenger* messenger, MeshSegment* meshSegment, MeshPatch* meshPatch);

    AppModel& getModel() { return model; }
    const AppModel& getModel() const { return model; }
    Grid& getGrid() { return grid; }
    const Grid& getGrid() const { return grid; }

    // Curves: the kind's defining points in CurveFactory's order (a circle:
    // centre, start; an arc: centre, start, end counter-clockwise). An end
    // within tol of another curve snaps onto it when the two are
    // intersected; 0 keeps every coordinate as given.
    CommandResult addCurve(CurveType kind, const std::vector<Pnt2D>& points, double tol = 0.0);
    CommandResult deleteEntities(const std::vector<SegmentPtr>& segs,
                                 const std::vector<PatchPtr>& regions);
    CommandResult intersect(const SegmentPtr& segA, const SegmentPtr& segB);
    CommandResult join(const SegmentPtr& segA, const SegmentPtr& segB);
    CommandResult createRegion(const std::vector<SegmentPtr>& segs);
    CommandResult name(const std::vector<SegmentPtr>& segs, const std::vector<PatchPtr>& regions,
                       const std::string& text);
    CommandResult subdivide(const std::vector<SegmentPtr>& segs, int count, double ratio = 1.0);
    CommandResult subdivideBySize(const std::vector<SegmentPtr>& segs, double size,
                                  double ratio = 1.0);
    CommandResult mesh(const std::vector<PatchPtr>& regions, int generatorCode,
                       const MeshSettings& settings = {});

    // An empty model with the default grid.
    CommandResult newModel();
    // Replaces the model and grid by the file's, or refuses ("Cannot open the
    // model:" and why) and keeps them.
    CommandResult open(const std::string& path);
    // Writes the model and grid ("Cannot save the model:" and why on failure).
    CommandResult save(const std::string& path) const;
    // Writes the meshes of the meshed regions in the format of the path's
    // extension (.msh, .vtu, .svg), as MeshExport does ("Cannot export the
    // mesh:" and why on failure).
    CommandResult exportMesh(const std::string& path);

    // Adds the curves of a DXF drawing as if the user had drawn them, or
    // refuses ("Cannot import the drawing:" and what is wrong and where) and
    // changes nothing. The result lists the new segments; its message says
    // what was imported and what skipped ("12 curves imported
    // (millimetres); skipped: 3 TEXT").
    CommandResult importDrawing(const std::string& path);
    // Writes the model's curves as a DXF drawing, their names as layers
    // ("Cannot export the drawing:" and why on failure).
    CommandResult exportDrawing(const std::string& path) const;

    // Meshes every patch again, in model order, over its segments'
    // subdivisions as they stand: by the generator and settings of its
    // stored mesh, or, for a patch without a mesh or whose generator is not
    // known (0), by fallbackCode and fallbackSettings when fallbackCode is
    // not 0; else the patch is left without a mesh and a line of the
    // success's message says so ("Region 2 has no generator: left
    // unmeshed."). The result lists the patches meshed. Stops at the first
    // patch that cannot be meshed, as mesh does, its message naming the
    // region ("Cannot mesh region 3:" and why).
    CommandResult meshAsStored(int fallbackCode = 0, const MeshSettings& fallbackSettings = {});

  private:
    Grid grid;
    AppModel model;
};

#endif
