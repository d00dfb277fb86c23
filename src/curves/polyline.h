#ifndef POLYLINE_H
#define POLYLINE_H

#include "compgeom/pointchain.h"
#include "curves/curve.h"

// A point on a polyline: the new point, the index of the chord that holds it
// (the index of the chord's first vertex) and the local parameter on that chord.
struct PolylineSegPoint {
    PntPtr point;
    int seg = 0;
    double t = 0.0;
};

// An open chain of straight chords through its vertices, parametrized by
// length: t = s / L. Consecutive vertices are distinct.
class Polyline : public Curve {
  public:
    // Copies each given point: a polyline never shares a vertex with the list
    // it was built from.
    explicit Polyline(const std::vector<PntPtr>& pts = {});

    // A polyline whose vertices are the given point objects themselves, for
    // rebuilding a model whose points are shared as they were saved.
    static std::shared_ptr<Polyline> withOwnPoints(std::vector<PntPtr> pts);

    bool isUnlimited() const override;
    void addCtrlPoint(double x, double y) override;
    bool isPossible() const override;
    std::vector<PntPtr> getCtrlPoints() const override;
    bool isClosed() const override;
    PntPtr evalPoint(double t) const override;
    PointTangent evalPointTangent(double t) const override;
    SplitResult splitRaw(double t) override;
    std::vector<CurvePtr> splitAtPoints(const std::vector<double>& params,
                                        const std::vector<PntPtr>& cuts) override;
    JoinResult join(Curve& other, const Pnt2D& pt, double tol) override;
    std::vector<PntPtr> getEquivPolyline() const override;
    std::vector<PntPtr> getEquivPolylineCollecting(const Pnt2D& pt) const override;
    ClosestPointResult closestPoint(double x, double y) const override;
    BoundBox getBoundBox() const override;
    PntPtr getPntInit() const override;
    PntPtr getPntEnd() const override;
    double length() const override;

    // A parameter that falls exactly on an inner vertex is reported on the
    // chord that ends there, with local parameter 1.
    PolylineSegPoint evalPointSeg(double t) const;
    ChainClosestPoint closestPointSeg(double x, double y) const;

  protected:
    void holdPointsStill(bool held) const override;

  private:
    std::vector<PntPtr> pts;
    // While the points are held still: the arc length up to each vertex.
    mutable std::vector<double> lengthTo;
    mutable int holds = 0;
};

#endif
