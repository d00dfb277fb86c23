#include "curves/curve.h"

#include "compgeom/compgeom.h"

#include <algorithm>
#include <cassert>
#include <cmath>

std::string toString(CurveType type)
{
    switch (type) {
    case CurveType::NONE:
        return "NONE";
    case CurveType::LINE:
        return "LINE";
    case CurveType::POLYLINE:
        return "POLYLINE";
    case CurveType::QUADBEZIER:
        return "QUADBEZIER";
    case CurveType::CUBICBEZIER:
        return "CUBICBEZIER";
    case CurveType::CIRCLE:
        return "CIRCLE";
    case CurveType::CIRCLEARC:
        return "CIRCLEARC";
    }
    return "NONE";
}

CurveType Curve::getType() const
{
    return type;
}

bool Curve::isUnlimited() const
{
    return false;
}

int Curve::getNumberOfCtrlPoints() const
{
    return nPts;
}

void Curve::addCtrlPoint(double, double) {}

bool Curve::isPossible() const
{
    return false;
}

int Curve::getNumberOfReshapeCtrlPoints() const
{
    return getNumberOfCtrlPoints();
}

std::vector<PntPtr> Curve::getReshapeCtrlPoints() const
{
    return getCtrlPoints();
}

bool Curve::setCtrlPoint(int id, double x, double y, double tol)
{
    if (!isPossible() || id < 0 || id >= nPts) {
        return false;
    }
    const Pnt2D target(x, y);
    const std::vector<PntPtr> ctrl = getCtrlPoints();
    for (int i = 0; i < nPts; ++i) {
        if (i != id && Pnt2D::euclidiandistance(target, *ctrl[i]) <= tol) {
            return false;
        }
    }
    ctrl[id]->setCoords(x, y);
    computeEquivPolyline();
    return true;
}

bool Curve::isStraight(double tol) const
{
    if (!isPossible()) {
        return false;
    }
    const std::vector<PntPtr> ctrl = getCtrlPoints();
    for (size_t i = 1; i + 1 < ctrl.size(); ++i) {
        if (!CompGeom::pickLine(*ctrl.front(), *ctrl.back(), *ctrl[i], tol)) {
            return false;
        }
    }
    return true;
}

SplitResult Curve::split(double t)
{
    SplitResult pieces = splitRaw(t);
    for (const CurvePtr& piece : {pieces.left, pieces.right}) {
        if (piece) {
            piece->computeEquivPolyline();
        }
    }
    return pieces;
}

std::vector<CurvePtr> Curve::splitAtPoints(const std::vector<double>& params,
                                           const std::vector<PntPtr>& pts)
{
    assert(params.size() == pts.size());
    const std::vector<double> estimates = restEstimates(params);
    std::vector<CurvePtr> pieces;
    CurvePtr rest = shared_from_this();
    for (size_t i = 0; i < pts.size(); ++i) {
        // Once a cut has consumed the whole curve, the later cuts leave no piece.
        if (!rest) {
            pieces.push_back(nullptr);
            continue;
        }
        const double t = rest->closestPointParam(pts[i]->x, pts[i]->y, estimates[i]).t;
        SplitResult cut = rest->splitRaw(t);
        pieces.push_back(std::move(cut.left));
        rest = std::move(cut.right);
    }
    pieces.push_back(rest);
    return pieces;
}

// After a cut, the rest starts (by estimate) at the cut's estimate e, and a
// later estimate u, a parameter of the whole curve, stands for (u - e) / (1 - e)
// on the rest. Restating all later estimates after every cut in turn comes to
// restating each estimate once, on the rest that the cut before it leaves.
// After an estimate that is not below 1 nothing is left: the later points
// can only lie at the end of the rest.
std::vector<double> Curve::restEstimates(const std::vector<double>& params)
{
    std::vector<double> onRest;
    onRest.reserve(params.size());
    double restStart = 0.0;
    bool pastEnd = false;
    for (double param : params) {
        onRest.push_back(pastEnd ? 1.0 : (param - restStart) / (1.0 - restStart));
        if (param < 1.0) {
            restStart = param;
        } else {
            pastEnd = true;
        }
    }
    return onRest;
}

ClosestPointResult Curve::closestPointParam(double x, double y, double tStart) const
{
    const PointTangent start = evalPointTangent(tStart);
    if (isWithinCoordTol(*start.point, x, y)) {
        return {true, start.point, 0.0, tStart, start.tangent};
    }
    return closestPoint(x, y);
}

double Curve::getXinit() const
{
    return getPntInit()->x;
}

double Curve::getYinit() const
{
    return getPntInit()->y;
}

double Curve::getXend() const
{
    return getPntEnd()->x;
}

double Curve::getYend() const
{
    return getPntEnd()->y;
}

void Curve::computeEquivPolyline() {}

void Curve::restoreEquivPolyline(std::vector<PntPtr>) {}

InvertResult Curve::invert2x2(const Matrix2x2& mtx)
{
    const double det = mtx[0][0] * mtx[1][1] - mtx[0][1] * mtx[1][0];
    if (det == 0.0) {
        return {false, Matrix2x2{}};
    }
    return {true,
            Matrix2x2{{{mtx[1][1] / det, -mtx[0][1] / det}, {-mtx[1][0] / det, mtx[0][0] / det}}}};
}

void Curve::adaptToMovedEnds()
{
    computeEquivPolyline();
}

double Curve::polylineParam(double fraction) const
{
    return fraction;
}

namespace {

// Flattens crv, the piece of the curve being flattened that spans the
// parameters [t0, t1] of that curve. The halving stops after `depth` more
// levels: where rounding keeps a piece from ever looking straight (a tiny
// curve far from the origin) it would otherwise never end.
void flattenPiece(Curve& crv, double t0, double t1, std::vector<PntPtr>& pts,
                  std::vector<double>& params, double tol, int depth)
{
    if (depth == 0 || crv.isStraight(tol)) {
        pts.push_back(std::make_shared<Pnt2D>(*crv.getPntInit()));
        params.push_back(t0);
        return;
    }
    const double tMid = 0.5 * (t0 + t1);
    SplitResult halves = crv.splitRaw(0.5);
    flattenPiece(*halves.left, t0, tMid, pts, params, tol, depth - 1);
    flattenPiece(*halves.right, tMid, t1, pts, params, tol, depth - 1);
}

} // namespace

std::vector<PntPtr>& Curve::genEquivPolyline(Curve& crv, std::vector<PntPtr>& pts, double tol)
{
    std::vector<double> params;
    genEquivPolyline(crv, pts, params, tol);
    return pts;
}

void Curve::genEquivPolyline(Curve& crv, std::vector<PntPtr>& pts, std::vector<double>& params,
                             double tol)
{
    flattenPiece(crv, 0.0, 1.0, pts, params, tol, MAX_FLATTENING_DEPTH);
}

double Curve::snapParamToEnds(double t)
{
    if (-PARAM_TOL < t && t < PARAM_TOL) {
        return 0.0;
    }
    if (1.0 - PARAM_TOL < t && t < 1.0 + PARAM_TOL) {
        return 1.0;
    }
    return t;
}

namespace {

// The next Newton parameter from tPar for the step delta in the direction dir.
// A step that leaves [0, 1] is halved down to the factor MIN_STEP_REDUCT; below
// that the direction is reversed (for good: dir is updated) and the halving
// starts again from the full step. When the reversed direction runs out of
// factors as well, every later round would repeat the first two, so there is
// no next parameter.
std::optional<double> controlledStep(double tPar, double delta, double& dir)
{
    double tNew = Curve::snapParamToEnds(tPar - dir * delta);
    double factor = 1.0;
    bool reversed = false;
    while (tNew < 0.0 || tNew > 1.0) {
        factor *= 0.5;
        if (factor < Curve::MIN_STEP_REDUCT) {
            if (reversed) {
                return std::nullopt;
            }
            dir = -dir;
            factor = 1.0;
            reversed = true;
        }
        tNew = tPar - factor * dir * delta;
    }
    return tNew;
}

bool coordsAgree(const Pnt2D& a, const Pnt2D& b)
{
    return std::abs(a.x - b.x) <= Curve::COORD_TOL && std::abs(a.y - b.y) <= Curve::COORD_TOL;
}

} // namespace

ParamClosestPtResult Curve::ParamCurveClosestPt(const Curve& crv, double x, double y, double tStart)
{
    double dir = 1.0;
    double tNew = tStart;
    for (int k = 1;; ++k) {
        const double tPar = tNew;
        const PointTangent current = crv.evalPointTangent(tPar);
        const Pnt2D& p = *current.point;
        const Pnt2D& tan = current.tangent;
        const ParamClosestPtResult failure{false, current.point, tPar, tan};

        const InvertResult inv = invert2x2({{{tan.x, tan.y}, {-tan.y, tan.x}}});
        if (!inv.status) {
            return failure;
        }
        const double delta = inv.inverse[0][0] * (p.x - x) + inv.inverse[1][0] * (p.y - y);
        const std::optional<double> next = controlledStep(tPar, delta, dir);
        if (!next || k > MAX_NUM_ITERAT) {
            return failure;
        }
        tNew = *next;
        if (std::abs(tNew - tPar) <= PARAM_TOL) {
            break;
        }
    }
    const PointTangent converged = crv.evalPointTangent(tNew);
    return {true, converged.point, tNew, converged.tangent};
}

namespace {

struct ParamPair {
    double tA;
    double tB;
};

double gapSquare(const Curve& crvA, const Curve& crvB, const ParamPair& t)
{
    return Pnt2D::sizesquare(*crvA.evalPoint(t.tA) - *crvB.evalPoint(t.tB));
}

// dP/dt by a central difference of step PARAM_TOL, one-sided at the ends of
// [0, 1]. The kinds' tangents differ from it in scale (a circle's is taken
// per radian), which Newton iteration on two parameters cannot ignore.
Pnt2D derivative(const Curve& crv, double t)
{
    const double lo = std::max(0.0, t - Curve::PARAM_TOL);
    const double hi = std::min(1.0, t + Curve::PARAM_TOL);
    return (*crv.evalPoint(hi) - *crv.evalPoint(lo)) * (1.0 / (hi - lo));
}

// Newton iteration on A(tA) = B(tB) from t, with the step shortened until
// the gap shrinks and the parameters kept in their ranges. It stops when the gap
// vanishes, the Jacobian is singular, no shortened step shrinks the gap or
// the step falls below PARAM_TOL.
ParamPair newtonIntersection(const Curve& crvA, const Curve& crvB, ParamPair t,
                             const ParamRange& rangeA, const ParamRange& rangeB)
{
    constexpr int MAX_STEP_HALVINGS = 30;
    double gap = gapSquare(crvA, crvB, t);
    for (int k = 0; k < Curve::MAX_NUM_ITERAT && gap > 0.0; ++k) {
        const Pnt2D a = derivative(crvA, t.tA);
        const Pnt2D b = derivative(crvB, t.tB);
        const InvertResult inv = Curve::invert2x2({{{a.x, -b.x}, {a.y, -b.y}}});
        if (!inv.status) {
            break;
        }
        const Pnt2D f = *crvA.evalPoint(t.tA) - *crvB.evalPoint(t.tB);
        const double dA = inv.inverse[0][0] * f.x + inv.inverse[0][1] * f.y;
        const double dB = inv.inverse[1][0] * f.x + inv.inverse[1][1] * f.y;
        double factor = 1.0;
        bool shrunk = false;
        ParamPair next = t;
        for (int h = 0; h <= MAX_STEP_HALVINGS && !shrunk; ++h, factor *= 0.5) {
            next = {std::clamp(t.tA - factor * dA, rangeA.lo, rangeA.hi),
                    std::clamp(t.tB - factor * dB, rangeB.lo, rangeB.hi)};
            const double nextGap = gapSquare(crvA, crvB, next);
            if (nextGap < gap) {
                gap = nextGap;
                shrunk = true;
            }
        }
        if (!shrunk) {
            break;
        }
        const bool settled = std::abs(next.tA - t.tA) <= Curve::PARAM_TOL &&
                             std::abs(next.tB - t.tB) <= Curve::PARAM_TOL;
        t = next;
        if (settled) {
            break;
        }
    }
    return t;
}

// The alternating projection: both curves' points closest to the midpoint of
// the current points, until they agree within COORD_TOL. Slow at shallow
// angles, but it finds its way from rough estimates; false when a projection
// fails.
std::optional<ParamPair> alternatingProjection(const Curve& crvA, const Curve& crvB, ParamPair t)
{
    PntPtr pA = crvA.evalPoint(t.tA);
    PntPtr pB = crvB.evalPoint(t.tB);
    for (int k = 0; k < Curve::MAX_NUM_ITERAT && !coordsAgree(*pA, *pB); ++k) {
        const Pnt2D mid = (*pA + *pB) * 0.5;
        const ClosestPointResult onA = crvA.closestPointParam(mid.x, mid.y, t.tA);
        const ClosestPointResult onB = crvB.closestPointParam(mid.x, mid.y, t.tB);
        if (!onA.status || !onB.status) {
            return std::nullopt;
        }
        t = {onA.t, onB.t};
        pA = onA.point;
        pB = onB.point;
    }
    return t;
}

} // namespace

// Newton iteration from the start parameters, even when the start points
// agree within COORD_TOL already; when it ends short of a common point,
// the alternating projection brings the estimates closer and Newton iteration
// finishes from there.
CurvesIntersectionResult Curve::paramCurvesIntersection(const Curve& crvA, const Curve& crvB,
                                                        double tStartA, double tStartB)
{
    return paramCurvesIntersection(crvA, crvB, tStartA, tStartB, ParamRange{}, ParamRange{});
}

CurvesIntersectionResult Curve::paramCurvesIntersection(const Curve& crvA, const Curve& crvB,
                                                        double tStartA, double tStartB,
                                                        ParamRange rangeA, ParamRange rangeB)
{
    // Neither curve moves while it is refined: a polyline measures itself once.
    const PointsHeldStill stillA(crvA);
    const PointsHeldStill stillB(crvB);
    const auto result = [&crvA, &crvB](const ParamPair& t) -> CurvesIntersectionResult {
        const PntPtr pA = crvA.evalPoint(t.tA);
        return {coordsAgree(*pA, *crvB.evalPoint(t.tB)), pA, t.tA, t.tB};
    };
    const auto inRanges = [&rangeA, &rangeB](const ParamPair& t) {
        return ParamPair{std::clamp(t.tA, rangeA.lo, rangeA.hi),
                         std::clamp(t.tB, rangeB.lo, rangeB.hi)};
    };
    const ParamPair start{tStartA, tStartB};
    const CurvesIntersectionResult direct =
        result(newtonIntersection(crvA, crvB, inRanges(start), rangeA, rangeB));
    if (direct.status) {
        return direct;
    }
    const std::optional<ParamPair> closer = alternatingProjection(crvA, crvB, start);
    if (!closer) {
        return direct;
    }
    return result(newtonIntersection(crvA, crvB, inRanges(*closer), rangeA, rangeB));
}

std::optional<double> Curve::turningParam(const Curve& crv, double t0, double t1)
{
    // Halving [t0, t1] this often narrows it to the resolution of a double.
    constexpr int MAX_BISECTIONS = 64;
    const Pnt2D dir = crv.evalPointTangent(t0).tangent;
    const auto along = [&crv, &dir](double t) {
        return Pnt2D::dotprod(crv.evalPointTangent(t).tangent, dir);
    };
    if (!(along(t0) > 0.0 && along(t1) < 0.0)) {
        return std::nullopt;
    }
    double forward = t0;
    double backward = t1;
    for (int k = 0; k < MAX_BISECTIONS; ++k) {
        const double mid = 0.5 * (forward + backward);
        (along(mid) > 0.0 ? forward : backward) = mid;
    }
    return 0.5 * (forward + backward);
}

bool Curve::isWithinCoordTol(const Pnt2D& p, double x, double y)
{
    return std::abs(p.x - x) < COORD_TOL && std::abs(p.y - y) < COORD_TOL;
}

double Curve::normalizedAngle(double dx, double dy)
{
    double angle = std::atan2(dy, dx);
    if (std::abs(angle) < PARAM_TOL) {
        angle = 0.0;
    }
    if (angle < 0.0) {
        angle += 2.0 * M_PI;
    }
    return angle;
}

double Curve::angleAround(const Pnt2D& center, const Pnt2D& p)
{
    return normalizedAngle(p.x - center.x, p.y - center.y);
}

double Curve::ccwSweep(double a1, double a2)
{
    if (a1 > a2) {
        return 2.0 * M_PI + (a2 - a1);
    }
    return a2 - a1;
}

JointOrder Curve::facingJoint(std::vector<PntPtr> first, std::vector<PntPtr> second,
                              const Pnt2D& pt, double tol)
{
    const auto atJoint = [&pt, tol](const PntPtr& p) {
        return Pnt2D::euclidiandistance(*p, pt) < tol;
    };
    bool firstTurned = false;
    if (atJoint(first.back()) && atJoint(second.back())) {
        std::reverse(second.begin(), second.end());
    } else if (atJoint(first.front())) {
        std::reverse(first.begin(), first.end());
        firstTurned = true;
        if (!atJoint(second.front())) {
            std::reverse(second.begin(), second.end());
        }
    }
    return {std::move(first), std::move(second), firstTurned};
}

int Curve::countGiven(std::initializer_list<PntPtr> pts)
{
    int count = 0;
    for (const PntPtr& p : pts) {
        if (!p) {
            break;
        }
        ++count;
    }
    return count;
}

std::optional<SplitResult> Curve::splitAtEnd(double t)
{
    if (t <= PARAM_TOL) {
        return SplitResult{nullptr, shared_from_this()};
    }
    if (1.0 - t <= PARAM_TOL) {
        return SplitResult{shared_from_this(), nullptr};
    }
    return std::nullopt;
}

std::vector<PntPtr> Curve::firstClicked(std::vector<PntPtr> pts) const
{
    pts.resize(std::min(pts.size(), static_cast<size_t>(nPts)));
    return pts;
}
