#ifndef CURVECOLLECTOR_H
#define CURVECOLLECTOR_H

#include "compgeom/boundbox.h"
#include "compgeom/pnt2d.h"
#include "curves/curve.h"

#include <optional>
#include <vector>

class AppModel;

// Builds one new curve from the points the user clicks and hands it to the
// model when it is finished. Also supplies what the canvas draws meanwhile
// (the rubber band and the control points) and a snap onto the polyline under
// collection, so that a polyline can be closed on itself.
class CurveCollector {
  public:
    // Whether a point was snapped, and the point (the given one when not).
    struct SnapResult {
        bool status = false;
        double x = 0.0;
        double y = 0.0;
    };

    explicit CurveCollector(AppModel* model) : model(model) {}

    void setModel(AppModel* newModel) { model = newModel; }
    AppModel* getModel() const { return model; }
    void setCurveType(CurveType type) { curveType = type; }
    CurveType getCurveType() const { return curveType; }
    CurvePtr getCurveCollected() const { return curve; }

    // Drops any curve under collection and starts an empty one of the current
    // curve type (none for CurveType::NONE).
    void startCollection();

    bool isActive() const { return curve != nullptr; }
    bool isCollecting() const;
    bool hasFinished() const;
    bool isUnlimited() const;

    // Offers a clicked or typed point to the curve; refused when it lies in
    // the square of half-side tol around the previous control point. True
    // when the curve took it.
    bool insertCtrlPoint(double x, double y, double tol);

    // The point last given to the curve under collection; none before its
    // first point.
    std::optional<Pnt2D> getPreviousPoint() const;

    // Sets the temporary point: the latest snapped pointer position.
    void addTempCtrlPoint(double x, double y);

    // The rubber band: the curve as it would be with the temporary point as
    // its next control point. Empty without a curve or a temporary point.
    std::vector<PntPtr> getDrawPoints() const;

    // The curve's control points followed by the temporary point, if any.
    std::vector<PntPtr> getCtrlPoints() const;

    // The curve's bounding box; none without a curve.
    std::optional<BoundBox> getBoundBox() const;

    // Drops the curve under collection; the temporary and previous points stay.
    void reset() { curve = nullptr; }

    // Hands the curve to the model when its points make a curve of its kind
    // (CurveFactory::check), then drops it and the temporary point.
    void endCollection(double tol);

    // Snaps (x, y) onto the polyline under collection (a vertex within tol
    // first, then the nearest point of its edges within tol), once it has at
    // least 3 vertices.
    SnapResult snapToCurrentCurve(double x, double y, double tol) const;

  private:
    AppModel* model;
    CurvePtr curve;
    // The last point given to a curve; survives from one curve to the next.
    std::optional<Pnt2D> prevPt;
    std::optional<Pnt2D> tempPt;
    CurveType curveType = CurveType::NONE;
};

#endif
