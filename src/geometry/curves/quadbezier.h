#ifndef QUADBEZIER_H
#define QUADBEZIER_H

#include "geometry/curves/curve.h"

// Control points of two Bezier curves that meet at a joint, ordered so that
// curve A ends at the joint and curve B starts there.
struct BezierJointOrder {
    std::vector<PntPtr> a;
    std::vector<PntPtr> b;
};

// The quadratic Bezier curve P(t) = (1-t)^2 P0 + 2(1-t)t P1 + t^2 P2 from the
// start point pt0 through the pull of the middle control point pt1 to the end
// point pt2. Clicked as start, end, middle. Its equivalent polyline is cached
// in eqPoly and found by recursive halving.
class QuadBezier : public Curve {
  public:
    // Stores the given point objects without copying them; the polyline is not
    // computed here.
    explicit QuadBezier(PntPtr pt0 = nullptr, PntPtr pt1 = nullptr, PntPtr pt2 = nullptr);

    void addCtrlPoint(double x, double y) override;
    bool isPossible() const override;
    std::vector<PntPtr> getCtrlPoints() const override;
    bool isClosed() const override;
    PntPtr evalPoint(double t) const override;
    PointTangent evalPointTangent(double t) const override;
    SplitResult splitRaw(double t) override;
    JoinResult join(Curve& other, const Pnt2D& pt, double tol) override;
    std::vector<PntPtr> getEquivPolyline() override;
    std::vector<PntPtr> getEquivPolylineCollecting(const Pnt2D& pt) const override;
    ClosestPointResult closestPoint(double x, double y) override;
    ClosestPointResult closestPointParam(double x, double y, double tStart) override;
    BoundBox getBoundBox() override;
    PntPtr getPntInit() const override;
    PntPtr getPntEnd() const override;
    double length() override;

    // Recomputes eqPoly from the current control points.
    void computeEquivPolyline() override;
    ChainClosestPoint closestPointSeg(double x, double y);

    // The flattened rubber band of the curve (start, middle, end) while the
    // middle point is still the temporary point; empty when that point lies
    // within the flattening tolerance of an end.
    static std::vector<PntPtr> previewPolyline(const PntPtr& start, const Pnt2D& middle,
                                               const PntPtr& end);

    // Orders the control points of a joining curve (self) and of the curve it
    // joins (other) at the joint pt. When self starts at the joint, A is other
    // and B is self; otherwise A is self and B is other. When the two curves'
    // directions disagree there (both end or both start at pt, tested in that
    // order), other's control points are taken reversed. A point is at the
    // joint when it is closer than tol to pt.
    static BezierJointOrder orderAtJoint(const std::vector<PntPtr>& self,
                                         const std::vector<PntPtr>& other, const Pnt2D& pt,
                                         double tol);

    // The flattening tolerance is this fraction of the control polygon's length.
    static constexpr double FLATTENING_FACTOR = 0.001;

  private:
    // The start point of every straight piece (a new copy each), then pt2 itself.
    std::vector<PntPtr> flatten(double tol);
    const std::vector<PntPtr>& cachedPolyline();

    PntPtr pt0;
    PntPtr pt1;
    PntPtr pt2;
    std::vector<PntPtr> eqPoly;
};

#endif
