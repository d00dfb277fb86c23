#ifndef CUBICBEZIER_H
#define CUBICBEZIER_H

#include "curves/beziercurve.h"

// The cubic Bezier curve
// P(t) = (1-t)^3 P0 + 3(1-t)^2 t P1 + 3(1-t) t^2 P2 + t^3 P3
// from the start point pt0 to the end point pt3, with the inner control points
// pt1 and pt2. Clicked as start, end, first inner, second inner.
class CubicBezier : public BezierCurve {
  public:
    // Stores the given point objects without copying them; the polyline is not
    // computed here.
    explicit CubicBezier(PntPtr pt0 = nullptr, PntPtr pt1 = nullptr, PntPtr pt2 = nullptr,
                         PntPtr pt3 = nullptr);

    void addCtrlPoint(double x, double y) override;
    bool isPossible() const override;
    std::vector<PntPtr> getCtrlPoints() const override;
    PntPtr evalPoint(double t) const override;
    PointTangent evalPointTangent(double t) const override;
    SplitResult splitRaw(double t) override;
    std::vector<PntPtr> getEquivPolylineCollecting(const Pnt2D& pt) const override;
    PntPtr getPntInit() const override;
    PntPtr getPntEnd() const override;

  protected:
    std::shared_ptr<BezierCurve> withSamePoints() const override;
    CurvePtr joinedAt(const JointOrder& order, const Pnt2D& pt, double tol) const override;

  private:
    // The rubber band while the second inner point is the temporary point.
    std::vector<PntPtr> previewPolyline(const Pnt2D& secondInner) const;

    PntPtr pt0;
    PntPtr pt1;
    PntPtr pt2;
    PntPtr pt3;
};

#endif
