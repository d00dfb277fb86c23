#ifndef CIRCLE_H
#define CIRCLE_H

#include "curves/curve.h"

#include <cmath>

// The full circle around center through circ1, which is both its start and its
// end: P(t) = center + radius * (cos(ang1 + 2 * pi * t), sin(ang1 + 2 * pi * t)),
// one counter-clockwise turn over [0, 1] that continues outside it. Splitting a
// circle gives two circle arcs.
class Circle : public Curve {
  public:
    // Angular step of the equivalent polyline.
    static constexpr double deltaAng = M_PI / 32.0;

    // Stores the given point objects without copying them.
    explicit Circle(PntPtr center = nullptr, PntPtr circ1 = nullptr);

    void computeEquivPolyline() override;
    void restoreEquivPolyline(std::vector<PntPtr> pts) override;
    // The radius and the start angle follow the moved start point.
    void adaptToMovedEnds() override;

    void addCtrlPoint(double x, double y) override;
    bool isPossible() const override;
    std::vector<PntPtr> getCtrlPoints() const override;
    int getNumberOfReshapeCtrlPoints() const override;
    std::vector<PntPtr> getReshapeCtrlPoints() const override;
    bool setCtrlPoint(int id, double x, double y, double tol) override;
    bool isStraight(double tol) const override;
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
    // The equivalent polyline as the current points give it; empty for an
    // incomplete circle or one of radius 0.
    std::vector<PntPtr> freshPolyline() const;
    // Moves circ1 in place to p, whose direction from the centre is radial.
    void placeStart(const Pnt2D& p, const Pnt2D& radial);

    PntPtr center;
    PntPtr circ1;
    double radius = 0.0;
    double ang1 = 0.0;
    // Filled on first use when the circle was built without it.
    mutable std::vector<PntPtr> eqPoly;
};

#endif
