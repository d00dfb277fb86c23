#ifndef QUADBEZIER_H
#define QUADBEZIER_H

#include "curves/beziercurve.h"

// The quadratic Bezier curve P(t) = (1-t)^2 P0 + 2(1-t)t P1 + t^2 P2 from the
// start point pt0 through the pull of the middle control point pt1 to the end
// point pt2. Clicked as start, end, middle.
class QuadBezier : public BezierCurve {
  public:
    // Stores the given point objects without copying them; the polyline is not
    // computed here.
    explicit QuadBezier(PntPtr pt0 = nullptr, PntPtr pt1 = nullptr, PntPtr pt2 = nullptr);

    void addCtrlPoint(double x, double y) override;
    bool isPossible() const override;
    std::vector<PntPtr> getCtrlPoints() const override;
    PntPtr evalPoint(double t) const override;
    PointTangent evalPointTangent(double t) const override;
    SplitResult splitRaw(double t) override;
    std::vector<PntPtr> getEquivPolylineCollecting(const Pnt2D& pt) const override;
    PntPtr getPntInit() const override;
    PntPtr getPntEnd() const override;

    // The flattened rubber band of the curve (start, middle, end) while the
    // middle point is still the temporary point; empty when that point lies
    // within the flattening tolerance of an end.
    static std::vector<PntPtr> previewPolyline(const PntPtr& start, const Pnt2D& middle,
                                               const PntPtr& end);

  protected:
    std::shared_ptr<BezierCurve> withSamePoints() const override;
    CurvePtr joinedAt(const JointOrder& order, const Pnt2D& pt, double tol) const override;

  private:
    PntPtr pt0;
    PntPtr pt1;
    PntPtr pt2;
};

#endif
