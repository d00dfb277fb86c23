/*
 * Spline mathematics for the DXF reader, done in homogeneous coordinates (x·w, y·w, w), where a
 * rational curve behaves like a polynomial one, so the same de Casteljau and Boehm steps serve
 * both. bezierPieces checks the B-spline, raises each knot value of the domain to multiplicity
 * degree with insertKnot, and reads one RationalBezier per non-empty span from the refined points.
 * RationalBezier evaluates itself and its derivative through casteljau and pointAndDerivative.
 * cubicPieces takes any ParamCurve and replaces it by Hermite cubics, halving parameter ranges
 * depth first until hermiteError is within REL_TOL of the sampled size.
 */
#include "io/dxfspline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// A point in homogeneous coordinates: (x * w, y * w, w).
struct Homog {
    double x = 0.0;
    double y = 0.0;
    double w = 1.0;
};

// Interpolating all three coordinates, weight included, is what keeps de Casteljau and knot
// insertion exact for rational curves.
Homog mix(const Homog& a, const Homog& b, double t)
{
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.w + t * (b.w - a.w)};
}

// Needs one weight per control point.
std::vector<Homog> homogeneous(const RationalBezier& crv)
{
    std::vector<Homog> pts;
    for (std::size_t i = 0; i < crv.pts.size(); ++i) {
        const double w = crv.weights[i];
        pts.push_back({crv.pts[i].x * w, crv.pts[i].y * w, w});
    }
    return pts;
}

// de Casteljau: the point of the Bezier curve of the given points at t.
Homog casteljau(std::vector<Homog> pts, double t)
{
    // Each level replaces pts[i] by the mix of it and its right neighbour, so after size - 1
    // levels pts[0] holds the point; the vector is a by-value copy. For three points at t = 0.5,
    // level 3 gives two midpoints and level 2 their midpoint.
    for (std::size_t level = pts.size(); level > 1; --level)
        for (std::size_t i = 0; i + 1 < level; ++i)
            pts[i] = mix(pts[i], pts[i + 1], t);
    return pts.front();
}

// The homogeneous point and its derivative at t.
std::pair<Homog, Homog> pointAndDerivative(const RationalBezier& crv, double t)
{
    const std::vector<Homog> pts = homogeneous(crv);
    // The derivative of a degree-d Bezier is the Bezier of its d differences times d: quadratic
    // points (0,0), (1,2), (2,0) give (2,4), (2,-4), and at t = 0.5 the derivative (2,0). The
    // weights are differenced too, for the quotient rule in derivative.
    const double degree = static_cast<double>(pts.size() - 1);
    std::vector<Homog> diffs;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
        diffs.push_back({degree * (pts[i + 1].x - pts[i].x), degree * (pts[i + 1].y - pts[i].y),
                         degree * (pts[i + 1].w - pts[i].w)});
    return {casteljau(pts, t), casteljau(diffs, t)};
}

// Inserts the knot u once (Boehm). The caller makes sure that
// knots[p] <= u <= knots[n] and that a knot above u exists.
void insertKnot(int p, std::vector<double>& knots, std::vector<Homog>& pts, double u)
{
    // k is the index of the last knot not above u, so u lies in [knots[k], knots[k+1]); a u equal
    // to existing knots lands after them.
    const auto above = std::upper_bound(knots.begin(), knots.end(), u);
    const int k = static_cast<int>(above - knots.begin()) - 1;
    std::vector<Homog> next(pts.size() + 1);
    for (int i = 0; i < static_cast<int>(next.size()); ++i) {
        // Points up to k - p are kept, points from k + 1 on shift up by one, and only the p points
        // in between are blended.
        if (i <= k - p) {
            next[i] = pts[i];
        } else if (i >= k + 1) {
            next[i] = pts[i - 1];
        } else if (knots[i] == u) {
            next[i] = pts[i - 1];
        } else {
            // For p = 1, knots 0,0,1,1 and u = 0.5: k = 1, and i = 1 gives alpha = 0.5 / 1, the
            // midpoint of the two control points, between the kept ends.
            const double alpha = (u - knots[i]) / (knots[i + p] - knots[i]);
            next[i] = mix(pts[i - 1], pts[i], alpha);
        }
    }
    // Inserting at the upper_bound position keeps knots sorted and keeps knots.size() equal to
    // points + p + 1.
    knots.insert(above, u);
    pts = std::move(next);
}

// Returns an empty string when the spline can be cut, else the reason as a clause about the
// spline. The order matters: later checks index knots by degree and n, which the size checks make
// safe.
std::string checkSpline(int degree, const std::vector<double>& knots, const std::vector<Pnt2D>& pts,
                        const std::vector<double>& weights)
{
    const std::size_t n = pts.size();
    if (degree < 1)
        return "its degree is below 1";
    if (n < static_cast<std::size_t>(degree) + 1)
        return "it has fewer control points than its degree plus one";
    if (knots.size() != n + degree + 1)
        return "it has " + std::to_string(knots.size()) + " knots where its " + std::to_string(n) +
               " control points and degree need " + std::to_string(n + degree + 1);
    if (!std::is_sorted(knots.begin(), knots.end()))
        return "its knots decrease";
    if (!weights.empty() && weights.size() != n)
        return "it has " + std::to_string(weights.size()) + " weights for " + std::to_string(n) +
               " control points";
    // !(w > 0.0) also refuses NaN weights.
    if (std::any_of(weights.begin(), weights.end(), [](double w) { return !(w > 0.0); }))
        return "it has a weight that is not positive";
    // The domain is [knots[degree], knots[n]]: degree 2, three points and knots 0,0,0,1,1,1 give
    // [0, 1]. The negated test also refuses NaN ends.
    if (!(knots[degree] < knots[n]))
        return "its knots leave no range of parameters";
    return {};
}

// Needs at least one point.
double boxDiagonal(const std::vector<Pnt2D>& pts)
{
    double xmin = pts[0].x, xmax = pts[0].x, ymin = pts[0].y, ymax = pts[0].y;
    for (const Pnt2D& p : pts) {
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    return std::hypot(xmax - xmin, ymax - ymin);
}

// Bernstein form of the cubic; at s = 0.5 the four points weigh 1/8, 3/8, 3/8 and 1/8.
Pnt2D cubicPoint(const DxfSpline::Cubic& c, double s)
{
    const double r = 1.0 - s;
    return c[0] * (r * r * r) + c[1] * (3.0 * r * r * s) + c[2] * (3.0 * r * s * s) +
           c[3] * (s * s * s);
}

// The Hermite cubic of the curve between t0 and t1.
DxfSpline::Cubic hermite(const ParamCurve& curve, double t0, double t1)
{
    const Pnt2D p0 = curve.point(t0);
    const Pnt2D p3 = curve.point(t1);
    // Inner points a third of the parameter span along the end derivatives make the cubic's ends
    // and end derivatives match the curve once s in [0, 1] is mapped onto [t0, t1].
    const double third = (t1 - t0) / 3.0;
    return {p0, p0 + curve.derivative(t0) * third, p3 - curve.derivative(t1) * third, p3};
}

constexpr int SAMPLES_PER_PIECE = 16;

double hermiteError(const ParamCurve& curve, const DxfSpline::Cubic& cubic, double t0, double t1)
{
    double error = 0.0;
    // Samples at the 15 inner parameters 1/16 to 15/16; the ends match exactly by construction.
    for (int k = 1; k < SAMPLES_PER_PIECE; ++k) {
        const double s = static_cast<double>(k) / SAMPLES_PER_PIECE;
        error = std::max(
            error, Pnt2D::euclidiandistance(cubicPoint(cubic, s), curve.point(t0 + s * (t1 - t0))));
    }
    return error;
}

} // namespace

bool RationalBezier::isPolynomial() const
{
    // Exact comparison: weights that differ only by rounding count as rational. An empty weights
    // vector gives true without reading front().
    return std::all_of(weights.begin(), weights.end(),
                       [this](double w) { return w == weights.front(); });
}

Pnt2D RationalBezier::point(double t) const
{
    const Homog h = casteljau(homogeneous(*this), t);
    // For t in [0, 1] and positive weights, the interpolated weight stays positive.
    return {h.x / h.w, h.y / h.w};
}

Pnt2D RationalBezier::derivative(double t) const
{
    const auto [h, d] = pointAndDerivative(*this, t);
    const double w2 = h.w * h.w;
    // Quotient rule: (x / w)' = (x' w - x w') / w².
    return {(d.x * h.w - h.x * d.w) / w2, (d.y * h.w - h.y * d.w) / w2};
}

DxfSpline::Pieces DxfSpline::bezierPieces(int degree, const std::vector<double>& knots,
                                          const std::vector<Pnt2D>& pts,
                                          const std::vector<double>& weights)
{
    const std::string refusal = checkSpline(degree, knots, pts, weights);
    if (!refusal.empty())
        return {false, {}, refusal};
    const int p = degree;
    const int n = static_cast<int>(pts.size());
    // Degree 3, four points and knots 0,0,0,0,1,1,1,1 give lo = 0 and hi = 1, and no insertion,
    // since both values already occur more than 3 times; the result is one cubic piece.
    const double lo = knots[p];
    const double hi = knots[n];
    std::vector<Homog> homog;
    for (int i = 0; i < n; ++i) {
        const double w = weights.empty() ? 1.0 : weights[i];
        homog.push_back({pts[i].x * w, pts[i].y * w, w});
    }
    std::vector<double> refined = knots;
    // The distinct knot values from knots[p] to knots[n], both ends included; knots outside that
    // range are never inserted.
    std::vector<double> values(knots.begin() + p, knots.begin() + n + 1);
    values.erase(std::unique(values.begin(), values.end()), values.end());
    for (const double u : values) {
        // Counted on the refined vector. A value already occurring p or more times gets no
        // insertion. With degree 2 and knots 0,0,0,0.5,1,1,1, 0.5 is inserted once, giving
        // 0,0,0,0.5,0.5,1,1,1, five points and two quadratic pieces that share point 2.
        const auto count = std::count(refined.begin(), refined.end(), u);
        for (auto m = count; m < p; ++m)
            insertKnot(p, refined, homog, u);
    }
    Pieces result{true, {}, {}};
    for (int j = p; j + 1 < static_cast<int>(refined.size()); ++j) {
        // Skips empty spans (repeated knots) and spans outside [lo, hi]; each kept span j owns
        // refined points j - p to j.
        if (!(refined[j] < refined[j + 1]) || refined[j] < lo || refined[j + 1] > hi)
            continue;
        RationalBezier piece;
        for (int i = j - p; i <= j; ++i) {
            // Back to Cartesian points, with the homogeneous weight kept as the piece's weight.
            piece.pts.push_back({homog[i].x / homog[i].w, homog[i].y / homog[i].w});
            piece.weights.push_back(homog[i].w);
        }
        result.pieces.push_back(std::move(piece));
    }
    return result;
}

DxfSpline::Cubics DxfSpline::cubicPieces(const ParamCurve& curve)
{
    // The size comes from 17 points on the curve at 0, 1/16, ..., 1, not from control points.
    std::vector<Pnt2D> samples;
    for (int k = 0; k <= SAMPLES_PER_PIECE; ++k)
        samples.push_back(curve.point(static_cast<double>(k) / SAMPLES_PER_PIECE));
    // Samples spanning a 300 by 400 box give a diagonal of 500 and a tolerance of 0.0005.
    const double tol = REL_TOL * boxDiagonal(samples);
    struct Range {
        double t0, t1;
        int depth;
    };
    // Depth first, left half on top, so the pieces come in curve order.
    std::vector<Range> todo{{0.0, 1.0, 0}};
    Cubics result{true, {}, {}};
    while (!todo.empty()) {
        const Range range = todo.back();
        todo.pop_back();
        const Cubic cubic = hermite(curve, range.t0, range.t1);
        const double error = hermiteError(curve, cubic, range.t0, range.t1);
        if (error <= tol) {
            result.cubics.push_back(cubic);
            continue;
        }
        // At most 14 halvings, down to ranges of 1/16384 of the parameter. One range failing there
        // refuses the whole curve and drops the cubics found so far; an infinite error is refused
        // at once.
        if (range.depth == MAX_HALVINGS || !std::isfinite(error))
            return {false, {}, "it cannot be followed within the tolerance"};
        const double mid = 0.5 * (range.t0 + range.t1);
        todo.push_back({mid, range.t1, range.depth + 1});
        todo.push_back({range.t0, mid, range.depth + 1});
    }
    return result;
}
