#ifndef CIRCLEARC_H
#define CIRCLEARC_H

#include "curves/curve.h"

#include <cmath>

// An arc of the circle around center through circ1, running counter-clockwise
// from circ1 to circ2. Its sweep is the counter-clockwise sweep from ang1 to
// ang2, in [0, 2*pi): P(t) = center + radius * (cos(ang1 + t * sweep),
// sin(ang1 + t * sweep)), with t clamped to [0, 1].
class CircleArc : public Curve {
  public:
    // Angular step of the equivalent polyline.
    static constexpr double deltaAng = M_PI / 32.0;

    // Stores the given point objects without copying them. A start point at a
    // positive distance from the centre fixes the radius; an end point at a
    // positive distance from the centre is then moved in place onto the circle.
    explicit CircleArc(PntPtr center = nullptr, PntPtr circ1 = nullptr, PntPtr circ2 = nullptr);

    // The point of the circle around center with the given radius at angle ang.
    static Pnt2D pointAtAngle(const Pnt2D& center, double radius, double ang);

    // Steps around center from angInit by deltaAng: first, then a new point per
    // step, then last; the number of chords is the integer part of
    // sweep / deltaAng, and at least 1.
    static std::vector<PntPtr> genArcPolyline(const Pnt2D& center, double radius, double angInit,
                                              double sweep, const PntPtr& first,
                                              const PntPtr& last);

    // The arc from start to cut and the arc from a copy of cut to end, both
    // around center (the second around a copy of it): they share no point.
    static SplitResult arcsMeetingAt(const PntPtr& center, const PntPtr& start, const PntPtr& cut,
                                     const PntPtr& end);

    void computeEquivPolyline() override;
    void restoreEquivPolyline(std::vector<PntPtr> pts) override;
    // The centre moves onto the perpendicular bisector of the chord, to the
    // point nearest its old place; radius and angles follow from it.
    void adaptToMovedEnds() override;
    double polylineParam(double fraction) const override;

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
    // incomplete arc.
    std::vector<PntPtr> freshPolyline() const;
    double sweep() const;
    // The point of the circle in the direction of p (p off the centre).
    Pnt2D projectOnCircle(const Pnt2D& p) const;
    bool moveEndPoint(Pnt2D& end, double& endAng, const Pnt2D& q, const Pnt2D& otherEnd,
                      double otherAng, double tol);

    PntPtr center;
    PntPtr circ1;
    PntPtr circ2;
    double radius = 0.0;
    double ang1 = 0.0;
    double ang2 = 0.0;
    // Filled on first use when the arc was built without it.
    mutable std::vector<PntPtr> eqPoly;
};

#endif
