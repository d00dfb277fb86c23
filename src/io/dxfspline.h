#ifndef DXFSPLINE_H
#define DXFSPLINE_H

#include "compgeom/pnt2d.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

// A Bezier curve of any degree with a weight per control point (all weights
// equal: a polynomial curve).
struct RationalBezier {
    std::vector<Pnt2D> pts;
    std::vector<double> weights;

    int degree() const { return static_cast<int>(pts.size()) - 1; }
    bool isPolynomial() const;
    Pnt2D point(double t) const;
    // The derivative with respect to t.
    Pnt2D derivative(double t) const;
};

// A curve given by its point and derivative on the parameter range [0, 1].
struct ParamCurve {
    std::function<Pnt2D(double)> point;
    std::function<Pnt2D(double)> derivative;
};

// The curve mathematics of the drawing reader: B-splines cut into Bezier
// pieces, and curves that no Karvel kind holds exactly (rational or
// higher-degree pieces, ellipses) replaced by cubic pieces close to them.
class DxfSpline {
  public:
    // The cubic pieces are within this fraction of the curve's size (the
    // diagonal of the box around it) of the curve.
    static constexpr double REL_TOL = 1e-6;
    // A curve that needs more halvings than this is refused.
    static constexpr int MAX_HALVINGS = 14;

    struct Pieces {
        bool status = false;
        std::vector<RationalBezier> pieces;
        std::string message;
    };

    // A cubic piece: start, two control points, end.
    using Cubic = std::array<Pnt2D, 4>;

    struct Cubics {
        bool status = false;
        std::vector<Cubic> cubics;
        std::string message;
    };

    // The Bezier pieces of the B-spline of the given degree over the knots,
    // one per knot span of non-zero length within its domain, by inserting
    // every knot of the domain until it has multiplicity degree (Boehm), in
    // homogeneous coordinates: exact up to rounding. Weights may be empty
    // (all 1). Refuses knots that decrease, a number of knots other than
    // points + degree + 1, weights that are not positive, and an empty domain.
    static Pieces bezierPieces(int degree, const std::vector<double>& knots,
                               const std::vector<Pnt2D>& pts, const std::vector<double>& weights);

    // Cubic Hermite pieces (ends and end tangents of the curve) halved until
    // each lies within REL_TOL of the curve's size of the curve at 16
    // parameters per piece (the distance between points of equal parameter,
    // which bounds the distance between the curves).
    static Cubics cubicPieces(const ParamCurve& curve);
};

#endif
