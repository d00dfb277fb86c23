#ifndef LINE_H
#define LINE_H

#include "curves/curve.h"

// The straight curve from pt0 to pt1: P(t) = pt0 + t * (pt1 - pt0), with t
// clamped to [0, 1]. Its equivalent polyline is its own two points.
class Line : public Curve {
  public:
    // Stores the given point objects without copying them.
    explicit Line(PntPtr pt0 = nullptr, PntPtr pt1 = nullptr);

    void addCtrlPoint(double x, double y) override;
    bool isPossible() const override;
    std::vector<PntPtr> getCtrlPoints() const override;
    bool isClosed() const override;
    PntPtr evalPoint(double t) const override;
    PointTangent evalPointTangent(double t) const override;
    SplitResult splitRaw(double t) override;
    JoinResult join(Curve& other, const Pnt2D& pt, double tol) override;
    std::vector<PntPtr> getEquivPolyline() const override;
    std::vector<PntPtr> getEquivPolylineCollecting(const Pnt2D& pt) const override;
    ClosestPointResult closestPoint(double x, double y) const override;
    BoundBox getBoundBox() const override;
    PntPtr getPntInit() const override;
    PntPtr getPntEnd() const override;
    double length() const override;

  private:
    PntPtr pt0;
    PntPtr pt1;
};

#endif
