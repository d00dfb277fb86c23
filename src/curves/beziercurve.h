#ifndef BEZIERCURVE_H
#define BEZIERCURVE_H

#include "compgeom/pointchain.h"
#include "curves/curve.h"

// What a Bezier kind says when it refuses to join two curves.
struct BezierJoinMessages {
    // The other curve is of another kind.
    std::string wrongKind;
    // One of the two curves is straight.
    std::string straight;
    // Their control points do not make one curve of the kind.
    std::string incompatible;
};

// What the quadratic and the cubic Bezier curve share. A curve is given by its
// control points in geometric order (getCtrlPoints), from the start point to
// the end point. Its equivalent polyline is found by recursive halving and
// cached in eqPoly, with the curve parameter of each vertex in eqParams; the
// length and the bounding box are those of the polyline, and closest points
// are seeded on it and refined by Newton iteration.
class BezierCurve : public Curve {
  public:
    // The flattening tolerance is this fraction of the control polygon's length.
    static constexpr double FLATTENING_FACTOR = 0.001;

    bool isClosed() const override;
    std::vector<PntPtr> getEquivPolyline() const override;
    ClosestPointResult closestPoint(double x, double y) const override;
    ClosestPointResult closestPointParam(double x, double y, double tStart) const override;
    BoundBox getBoundBox() const override;
    double length() const override;

    // Recomputes eqPoly and eqParams from the current control points.
    void computeEquivPolyline() override;
    void restoreEquivPolyline(std::vector<PntPtr> pts) override;
    double polylineParam(double fraction) const override;
    ChainClosestPoint closestPointSeg(double x, double y) const;

    // Refused, with the kind's message, when the other curve is of another
    // kind, when either curve is straight within tol, and when the kind finds
    // their control points at the joint pt incompatible.
    JoinResult join(Curve& other, const Pnt2D& pt, double tol) final;

  protected:
    // The kind's refusals to join carry its messages.
    BezierCurve(CurveType type, const BezierJoinMessages& joinMessages);

    // Clicks give the start point, the end point and then the inner control
    // points in order. ctrl holds the kind's point fields in the order of the
    // control points: the click is stored in the field it gives, and the
    // click that completes the curve computes its polyline. Clicks after that
    // change nothing.
    void takeClick(const std::vector<PntPtr*>& ctrl, double x, double y);
    // The points clicked so far, in the order of the control points ctrl.
    std::vector<PntPtr> clickedSoFar(const std::vector<PntPtr>& ctrl) const;

    // A new curve of this kind on the same control point objects.
    virtual std::shared_ptr<BezierCurve> withSamePoints() const = 0;

    // This curve as a rubber band whose control point moving still follows the
    // mouse: the flattened curve, or nothing when that point lies within the
    // flattening tolerance of another control point.
    std::vector<PntPtr> rubberBand(const PntPtr& moving) const;

    // The curve of this kind, with no polyline yet, that curve A followed by
    // curve B make, given their control points ordered at the joint pt; null
    // when those do not fit together.
    virtual CurvePtr joinedAt(const JointOrder& order, const Pnt2D& pt, double tol) const = 0;

    // Filled on first use when the curve was built without them.
    mutable std::vector<PntPtr> eqPoly;
    mutable std::vector<double> eqParams;

  private:
    const BezierJoinMessages& joinMessages;

    // The control points of this curve and of the curve it joins, turned to
    // face the joint pt as Curve::facingJoint turns them, but keeping this
    // curve's direction: where that would turn this curve, the whole joined
    // chain is turned back, so that A is the other curve and B this one.
    JointOrder orderAtJoint(const Curve& other, const Pnt2D& pt, double tol) const;

    double flatteningTol() const;
    // The start point of every straight piece (a new copy each), then the own
    // end point; params receives their curve parameters.
    std::vector<PntPtr> flatten(double tol, std::vector<double>& params) const;
    const std::vector<PntPtr>& cachedPolyline() const;
    // The end of the polyline, as a closest point whose distance is still to
    // be set, for a parameter within PARAM_TOL of that end or beyond it.
    std::optional<ClosestPointResult> polylineEndAt(double t) const;
    // ParamCurveClosestPt from tStart, with the distance to (x, y).
    ClosestPointResult newtonFrom(double x, double y, double tStart) const;
    // The curve's point at tSeed, a parameter on chord seg of the polyline,
    // or the point that refinement from it finds when that is nearer to (x, y).
    ClosestPointResult refinedFromSeed(double x, double y, int seg, double tSeed) const;
    // The parameter in [lo, hi] of the curve's point nearest to target.
    double nearestByGoldenSection(const Pnt2D& target, double lo, double hi) const;
    // The curve parameter of the closest point found on the polyline.
    double paramOnPolyline(const ChainClosestPoint& onPoly) const;
};

#endif
