#include "curves/polyline.h"

#include "compgeom/pointchain.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <optional>

namespace {

// Where arc length s falls on a chain: the first chord whose far end lies at
// s or beyond, and the chain's length before that chord.
struct ChordAt {
    int seg;
    double lengthBefore;
};

// ChordAt by walking the chords from the start; nothing when s lies beyond
// the chain's end (or is NaN).
template <typename Chain> std::optional<ChordAt> walkToChord(const Chain& chain, double s)
{
    double lengthBefore = 0.0;
    for (int i = 1; i < chain.size(); ++i) {
        const double chord = chain.chordLength(i - 1);
        if (lengthBefore + chord >= s) {
            return ChordAt{i - 1, lengthBefore};
        }
        lengthBefore += chord;
    }
    return std::nullopt;
}

// A chain of points as the walks below see it: vertex(j) for j < size(),
// chordLength(j) from vertex j to vertex j + 1, length() and chordAt(s).
struct WholeChain {
    const std::vector<PntPtr>& pts;

    int size() const { return static_cast<int>(pts.size()); }
    const PntPtr& vertex(int j) const { return pts[j]; }
    double chordLength(int j) const { return Pnt2D::euclidiandistance(*pts[j], *pts[j + 1]); }
    double length() const { return PointChain::length(pts); }
    std::optional<ChordAt> chordAt(double s) const { return walkToChord(*this, s); }
};

// The same chain with the arc length up to each vertex measured once: it finds
// a chord by bisection with the walk's answers, since the lengths are the
// walk's own sums, in the same order.
struct MeasuredChain : WholeChain {
    const std::vector<double>& lengthTo;

    double length() const { return lengthTo.back(); }
    std::optional<ChordAt> chordAt(double s) const
    {
        // Bisection needs ordered lengths and a comparable s.
        if (std::isnan(s) || !std::isfinite(length())) {
            return walkToChord(*this, s);
        }
        const auto reaching = std::lower_bound(lengthTo.begin() + 1, lengthTo.end(), s);
        if (reaching == lengthTo.end()) {
            return std::nullopt;
        }
        const int end = static_cast<int>(reaching - lengthTo.begin());
        return ChordAt{end - 1, lengthTo[end - 1]};
    }
};

// The point at parameter t of a chain parametrized by length (see
// Polyline::evalPointSeg).
template <typename Chain> PolylineSegPoint pointOnChain(const Chain& chain, double t)
{
    const int n = chain.size();
    if (t <= 0.0) {
        return {std::make_shared<Pnt2D>(*chain.vertex(0)), 0, 0.0};
    }
    if (t >= 1.0) {
        return {std::make_shared<Pnt2D>(*chain.vertex(n - 1)), n - 1, 1.0};
    }
    const double s = t * chain.length();
    int seg = n - 2;
    double local = 1.0;
    if (const std::optional<ChordAt> at = chain.chordAt(s)) {
        seg = at->seg;
        const double chord = chain.chordLength(seg);
        // A polyline of zero length meets s = 0 on a chord of no length.
        local = chord > 0.0 ? (s - at->lengthBefore) / chord : 0.0;
    }
    const Pnt2D& a = *chain.vertex(seg);
    const Pnt2D& b = *chain.vertex(seg + 1);
    return {std::make_shared<Pnt2D>(a + (b - a) * local), seg, local};
}

// What is left of a polyline that is being cut from its start to its end: a
// first point (the polyline's start, or the point of the latest cut) followed
// by the polyline's vertices from `next` on. It measures itself as a polyline
// of these points would, but from chord lengths and arc lengths found once,
// so that a cut walks only over the piece it cuts off; its length agrees with
// the sum of its chords up to rounding.
class PolylineRest {
  public:
    explicit PolylineRest(const std::vector<PntPtr>& pts) : pts(pts), first(pts.front())
    {
        lengthTo.push_back(0.0);
        for (size_t j = 0; j + 1 < pts.size(); ++j) {
            chords.push_back(Pnt2D::euclidiandistance(*pts[j], *pts[j + 1]));
            lengthTo.push_back(lengthTo.back() + chords.back());
        }
        firstChord = chords.front();
    }

    // Nothing is left once a cut took the whole rest.
    bool isEmpty() const { return next == pts.size(); }
    // Nothing has been cut off yet: the rest is the polyline itself.
    bool isWhole() const { return whole; }
    void takeAll() { next = pts.size(); }

    int size() const { return static_cast<int>(pts.size() - next) + 1; }
    const PntPtr& vertex(int j) const { return j == 0 ? first : pts[next + j - 1]; }
    double chordLength(int j) const { return j == 0 ? firstChord : chords[next + j - 1]; }
    std::optional<ChordAt> chordAt(double s) const { return walkToChord(*this, s); }
    double length() const
    {
        return whole ? lengthTo.back() : firstChord + (lengthTo.back() - lengthTo[next]);
    }

    std::vector<PntPtr> vertices() const
    {
        std::vector<PntPtr> all{first};
        all.insert(all.end(), pts.begin() + static_cast<std::ptrdiff_t>(next), pts.end());
        return all;
    }

    // closestPointParam of a polyline through the rest's points: tStart when
    // its point lies within COORD_TOL of (x, y), else the parameter of the
    // closest point, looked for over the whole rest.
    double closestPointParam(double x, double y, double tStart) const
    {
        if (Curve::isWithinCoordTol(*pointOnChain(*this, tStart).point, x, y)) {
            return tStart;
        }
        const std::vector<PntPtr> chain = vertices();
        return PointChain::closestPointSeg(chain, x, y).s / PointChain::length(chain);
    }

    // Cuts the rest at t, strictly between its ends, as Polyline::splitRaw
    // does: returns the vertices of the piece before the cut, and the rest
    // then starts at the cut point.
    std::vector<PntPtr> cutAt(double t)
    {
        const PolylineSegPoint cut = pointOnChain(*this, t);
        std::vector<PntPtr> piece;
        for (int j = 0; j < cut.seg; ++j) {
            piece.push_back(vertex(j));
        }
        if (cut.t > Curve::PARAM_TOL) {
            piece.push_back(vertex(cut.seg));
        }
        piece.push_back(cut.point);

        // Vertex seg + 1 of the rest is the polyline's vertex next + seg.
        next += static_cast<size_t>(cut.seg) + (1.0 - cut.t > Curve::PARAM_TOL ? 0 : 1);
        first = cut.point;
        whole = false;
        // Rounding may leave the cut point on the last vertex: nothing is left then.
        if (!isEmpty()) {
            firstChord = Pnt2D::euclidiandistance(*first, *pts[next]);
        }
        return piece;
    }

  private:
    const std::vector<PntPtr>& pts;
    std::vector<double> chords;
    std::vector<double> lengthTo;
    PntPtr first;
    double firstChord = 0.0;
    size_t next = 1;
    bool whole = true;
};

} // namespace

Polyline::Polyline(const std::vector<PntPtr>& pts)
    : Curve(CurveType::POLYLINE), pts(copyPoints(pts))
{
    nPts = static_cast<int>(this->pts.size());
}

std::shared_ptr<Polyline> Polyline::withOwnPoints(std::vector<PntPtr> pts)
{
    auto polyline = std::make_shared<Polyline>();
    polyline->pts = std::move(pts);
    polyline->nPts = static_cast<int>(polyline->pts.size());
    return polyline;
}

bool Polyline::isUnlimited() const
{
    return true;
}

void Polyline::addCtrlPoint(double x, double y)
{
    pts.push_back(std::make_shared<Pnt2D>(x, y));
    ++nPts;
}

bool Polyline::isPossible() const
{
    return nPts >= 2;
}

std::vector<PntPtr> Polyline::getCtrlPoints() const
{
    return pts;
}

bool Polyline::isClosed() const
{
    return nPts >= 3 && *pts.front() == *pts.back();
}

PolylineSegPoint Polyline::evalPointSeg(double t) const
{
    if (holds > 0) {
        return pointOnChain(MeasuredChain{{pts}, lengthTo}, t);
    }
    return pointOnChain(WholeChain{pts}, t);
}

void Polyline::holdPointsStill(bool held) const
{
    holds += held ? 1 : -1;
    assert(holds >= 0);
    if (holds == 0) {
        lengthTo.clear();
    } else if (held && holds == 1) {
        lengthTo.assign(1, 0.0);
        for (int i = 1; i < nPts; ++i) {
            lengthTo.push_back(lengthTo.back() + Pnt2D::euclidiandistance(*pts[i - 1], *pts[i]));
        }
    }
}

PntPtr Polyline::evalPoint(double t) const
{
    return evalPointSeg(t).point;
}

PointTangent Polyline::evalPointTangent(double t) const
{
    const PolylineSegPoint onPoly = evalPointSeg(t);
    if (t <= 0.0) {
        return {onPoly.point, *pts[1] - *pts[0]};
    }
    if (t >= 1.0) {
        return {onPoly.point, *pts[nPts - 1] - *pts[nPts - 2]};
    }
    return {onPoly.point, *pts[onPoly.seg + 1] - *pts[onPoly.seg]};
}

SplitResult Polyline::splitRaw(double t)
{
    if (std::optional<SplitResult> whole = splitAtEnd(t)) {
        return *whole;
    }
    const PolylineSegPoint cut = evalPointSeg(t);
    const int k = cut.seg;

    // A cut within PARAM_TOL of a chord's end replaces that vertex instead of
    // leaving a tiny chord.
    std::vector<PntPtr> left(pts.begin(), pts.begin() + k);
    if (cut.t > PARAM_TOL) {
        left.push_back(pts[k]);
    }
    left.push_back(cut.point);

    std::vector<PntPtr> right{cut.point};
    if (1.0 - cut.t > PARAM_TOL) {
        right.push_back(pts[k + 1]);
    }
    right.insert(right.end(), pts.begin() + k + 2, pts.end());

    // Both pieces copy their vertices, so they share no point object.
    return {std::make_shared<Polyline>(left), std::make_shared<Polyline>(right)};
}

// The same cuts as splitting what is left after each cut with
// closestPointParam and splitRaw, the pieces cut from the polyline's own
// vertices. A cut whose point lies more than COORD_TOL from its estimate's
// place is looked for over the whole rest, as closestPointParam does.
std::vector<CurvePtr> Polyline::splitAtPoints(const std::vector<double>& params,
                                              const std::vector<PntPtr>& cuts)
{
    assert(params.size() == cuts.size());
    assert(nPts >= 2);
    const std::vector<double> estimates = restEstimates(params);
    PolylineRest rest(pts);
    const auto restAsPiece = [this, &rest]() -> CurvePtr {
        if (rest.isWhole()) {
            return shared_from_this();
        }
        return std::make_shared<Polyline>(rest.vertices());
    };
    std::vector<CurvePtr> pieces;
    for (size_t i = 0; i < cuts.size(); ++i) {
        if (rest.isEmpty()) {
            pieces.push_back(nullptr);
            continue;
        }
        const double t = rest.closestPointParam(cuts[i]->x, cuts[i]->y, estimates[i]);
        if (t <= PARAM_TOL) {
            pieces.push_back(nullptr);
        } else if (1.0 - t <= PARAM_TOL) {
            pieces.push_back(restAsPiece());
            rest.takeAll();
        } else {
            pieces.push_back(std::make_shared<Polyline>(rest.cutAt(t)));
        }
    }
    pieces.push_back(rest.isEmpty() ? nullptr : restAsPiece());
    return pieces;
}

JoinResult Polyline::join(Curve& other, const Pnt2D& pt, double tol)
{
    if (other.getType() != CurveType::LINE && other.getType() != CurveType::POLYLINE) {
        return {false, nullptr,
                "Cannot join segments:\n A POLYLINE curve may be joined only with a LINE or a "
                "POLYLINE."};
    }
    JointOrder order = facingJoint(pts, other.getCtrlPoints(), pt, tol);
    // The joint occurs once, as this polyline's vertex.
    order.a.insert(order.a.end(), order.b.begin() + 1, order.b.end());
    return {true, std::make_shared<Polyline>(order.a), ""};
}

std::vector<PntPtr> Polyline::getEquivPolyline() const
{
    if (nPts < 2) {
        return {};
    }
    return pts;
}

std::vector<PntPtr> Polyline::getEquivPolylineCollecting(const Pnt2D& pt) const
{
    std::vector<PntPtr> band = pts;
    band.push_back(std::make_shared<Pnt2D>(pt));
    return band;
}

ChainClosestPoint Polyline::closestPointSeg(double x, double y) const
{
    return PointChain::closestPointSeg(pts, x, y);
}

ClosestPointResult Polyline::closestPoint(double x, double y) const
{
    if (nPts < 2) {
        return {};
    }
    const ChainClosestPoint onPoly = closestPointSeg(x, y);
    const int k = onPoly.seg;
    return {true, onPoly.point, onPoly.distance, onPoly.s / length(), *pts[k + 1] - *pts[k]};
}

BoundBox Polyline::getBoundBox() const
{
    return PointChain::boundBox(pts);
}

PntPtr Polyline::getPntInit() const
{
    return pts.front();
}

PntPtr Polyline::getPntEnd() const
{
    return pts.back();
}

double Polyline::length() const
{
    return PointChain::length(pts);
}
