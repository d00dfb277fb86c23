#ifndef APPVIEW_H
#define APPVIEW_H

#include "compgeom/boundbox.h"
#include "curves/curve.h"
#include "model/patch.h"
#include "model/segment.h"

#include <memory>
#include <optional>
#include <vector>

class AppModel;
class CurveReshape;

// The read side of the model for the canvas: what to draw, plus selection
// and snapping at a mouse position. Every pick and snap query stores its tolerance as the model's
// current tolerance.
class AppView {
  public:
    // The result of a snap: the snapped coordinates, or the given ones when
    // nothing was snapped to.
    struct SnapResult {
        bool snapped = false;
        double x = 0.0;
        double y = 0.0;
    };

    // Either argument may be null; of the reshape state only its presence matters.
    AppView(AppModel* model, CurveReshape* reshape);

    bool isEmpty() const;

    // Each segment's start and then end point, in segment order.
    std::vector<PntPtr> getPoints() const;
    std::vector<SegmentPtr> getSegments() const;
    std::vector<PatchPtr> getPatches() const;

    bool isPointSelected(const PntPtr& point) const;
    bool isSegmentSelected(const SegmentPtr& segment) const { return segment->isSelected(); }
    bool isPatchSelected(const PatchPtr& patch) const { return patch->isSelected(); }

    PntPtr getPointLoc(const PntPtr& point) const { return point; }
    const std::vector<PntPtr>& getSegmentPts(const SegmentPtr& segment) const;
    // The points of all the patch's loops, outer first.
    const std::vector<PntPtr>& getPatchPts(const PatchPtr& patch) const;
    // The fill triangles of the patch, holes left open (indices into getPatchPts).
    const std::vector<TriangleIndices>& getPatchTriangles(const PatchPtr& patch) const;
    std::vector<PntPtr> getSegmentSdvPts(const SegmentPtr& segment) const;
    const PatchMesh& getPatchMesh(const PatchPtr& patch) const;
    // Whether the mesh elements are filled with the colours of their quality.
    bool isMeshQualityShown() const { return meshQualityShown; }
    void setMeshQualityShown(bool shown) { meshQualityShown = shown; }

    // The first segment whose curve is that very curve object, or null.
    SegmentPtr getCurveSegment(const CurvePtr& curve) const;

    // The extent of the model; (0, 10, 0, 10) when it is empty.
    BoundBox getBoundBox() const;

    // Deletes the selected segments (with the patches they bound) and the
    // selected patches.
    void delSelectEntities();

    // Selection by a click: points, then segments, then patches; the first
    // stage that selects something ends the pick. Without Shift the other
    // entities of the stage are deselected; a hit on a selected entity
    // deselects it.
    void selectPick(double x, double y, double tol, bool shiftkey);
    bool selectPickPoints(double x, double y, double tol, bool shiftkey);
    bool selectPickSegments(double x, double y, double tol, bool shiftkey);
    bool selectPickPatches(double x, double y, bool shiftkey);

    // Selection by a fence: entities whose bounding box lies in the fence,
    // bounds included. Without Shift, the entities outside are deselected.
    void selectFence(double xmin, double xmax, double ymin, double ymax, bool shiftkey);
    bool selectFencePoints(double xmin, double xmax, double ymin, double ymax, bool shiftkey);
    bool selectFenceSegments(double xmin, double xmax, double ymin, double ymax, bool shiftkey);
    bool selectFencePatches(double xmin, double xmax, double ymin, double ymax, bool shiftkey);

    void unselectAll();

    // What a click at (x, y) would pick, selected or not: the nearest segment
    // within tol, else the first patch that contains the point; null for none.
    std::shared_ptr<Selectable> entityAt(double x, double y, double tol);

    // The curve of the nearest segment within tol, which becomes the only
    // selected segment; null when there is none.
    CurvePtr selectReshapeCurve(double x, double y, double tol);

    // The highest index of the curve's reshape control points within tol
    // (inclusive) of (x, y); -1 when none is.
    int pickReshapeCurveCtrlPoint(const CurvePtr& curve, double x, double y, double tol);

    // The closest point on the nearest segment strictly within tol.
    SnapResult snapToSegment(double x, double y, double tol);
    // The nearest end point of a segment strictly within tol; on a tie the
    // earlier segment, and its start before its end.
    SnapResult snapToPoint(double x, double y, double tol);

    // Where a point placed at (x, y) lands. Among the candidates strictly
    // within tol of (x, y), in this order of priority: the nearest end point
    // of a segment, the grid node (given when grid snapping is on), the
    // nearest point on a segment. With none of them that near, the grid node
    // when one is given, else (x, y) unsnapped.
    SnapResult snapPlacedPoint(double x, double y, double tol,
                               const std::optional<Pnt2D>& gridNode);

  private:
    struct NearestSegment {
        SegmentPtr segment;
        Segment::ClosestPoint closest;
    };

    // The nearest segment strictly within tol (ties to the earlier one) with
    // its closest point; no segment when none is that near.
    NearestSegment nearestSegment(double x, double y, double tol) const;
    // The nearest segment end point strictly within tol, or null.
    PntPtr nearestEndPoint(double x, double y, double tol) const;

    AppModel* model;
    bool meshQualityShown = false;
    CurveReshape* reshape;
};

#endif
