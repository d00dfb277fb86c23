/*
 * Turns a curve kind and its defining points into a curve. check refuses, in order, NONE, a point
 * count the kind does not take, an unset or non-finite point, and coinciding points the kind
 * cannot have. build runs check first and constructs only when it passes, while forClicks makes an
 * empty curve of the kind that is filled one point at a time. The kind's point count, degeneracy
 * rule and constructor each sit in one switch over CurveType here.
 */
#include "curves/curvefactory.h"

#include "curves/circle.h"
#include "curves/circlearc.h"
#include "curves/cubicbezier.h"
#include "curves/line.h"
#include "curves/polyline.h"
#include "curves/quadbezier.h"

#include <algorithm>
#include <cstddef>

namespace {

// The number of points of a kind: exactly that many, or for a polyline at least that many.
std::size_t pointCount(CurveType kind)
{
    // LINE, POLYLINE and CIRCLE take two points and fall to the default; NONE lands there too, but
    // check refuses it before any count is asked for.
    switch (kind) {
    case CurveType::QUADBEZIER:
    case CurveType::CIRCLEARC:
        return 3;
    case CurveType::CUBICBEZIER:
        return 4;
    default:
        return 2;
    }
}

bool takesCount(CurveType kind, std::size_t n)
{
    // A POLYLINE of 5 points passes (5 >= 2), while a CUBICBEZIER of 3 fails because it needs
    // exactly 4.
    return kind == CurveType::POLYLINE ? n >= pointCount(kind) : n == pointCount(kind);
}

std::string countMessage(CurveType kind, std::size_t n)
{
    const std::string count = std::to_string(pointCount(kind));
    // A polyline given one point gets "... takes at least 2 points, not 1"; a quadratic Bezier
    // given 4 gets "... takes 3 points, not 4".
    return toString(kind) + " takes " +
           (kind == CurveType::POLYLINE ? "at least " + count : count) + " points, not " +
           std::to_string(n);
}

// Compares points exactly, and indexes pts without bounds checks, so it relies on check having
// verified the count and that each point is set.
bool isDegenerate(CurveType kind, const std::vector<PntPtr>& pts)
{
    const auto same = [&pts](std::size_t i, std::size_t j) { return *pts[i] == *pts[j]; };
    switch (kind) {
    case CurveType::LINE:
    case CurveType::CIRCLE:
        return same(0, 1);
    case CurveType::CIRCLEARC:
        // An arc's start and end may coincide; only the centre must differ from both.
        return same(0, 1) || same(0, 2);
    case CurveType::QUADBEZIER:
    case CurveType::CUBICBEZIER:
        // A Bezier curve is refused only when all of its points are one; a control point lying on
        // an end alone still passes.
        return std::all_of(pts.begin(), pts.end(),
                           [&pts](const PntPtr& p) { return *p == *pts[0]; });
    default:
        return false;
    }
}

// Indexes p without bounds checks, so the count must already fit the kind; NONE yields null.
CurvePtr make(CurveType kind, const std::vector<PntPtr>& p)
{
    switch (kind) {
    case CurveType::LINE:
        return std::make_shared<Line>(p[0], p[1]);
    case CurveType::POLYLINE:
        return Polyline::withOwnPoints(p);
    case CurveType::QUADBEZIER:
        return std::make_shared<QuadBezier>(p[0], p[1], p[2]);
    case CurveType::CUBICBEZIER:
        return std::make_shared<CubicBezier>(p[0], p[1], p[2], p[3]);
    case CurveType::CIRCLE:
        return std::make_shared<Circle>(p[0], p[1]);
    case CurveType::CIRCLEARC:
        return std::make_shared<CircleArc>(p[0], p[1], p[2]);
    case CurveType::NONE:
        break;
    }
    return nullptr;
}

} // namespace

CurvePointsCheck CurveFactory::check(CurveType kind, const std::vector<PntPtr>& pts)
{
    if (kind == CurveType::NONE)
        return {false, "NONE is not a curve kind"};
    if (!takesCount(kind, pts.size()))
        return {false, countMessage(kind, pts.size())};
    // The count is checked before this loop so that isDegenerate's fixed indexes stay in range,
    // and every point is known to be set before isDegenerate dereferences it.
    for (std::size_t k = 0; k < pts.size(); ++k)
        if (!pts[k] || !isFinite(*pts[k]))
            return {false, "point " + std::to_string(k) + " is not a finite point"};
    if (isDegenerate(kind, pts))
        return {false, "the points do not make a " + toString(kind) + " curve"};
    return {true, ""};
}

CurveBuild CurveFactory::build(CurveType kind, const std::vector<PntPtr>& pts)
{
    const CurvePointsCheck checked = check(kind, pts);
    if (!checked.status)
        return {false, nullptr, checked.message};
    // make cannot return null here, since check has already refused NONE.
    return {true, make(kind, pts), ""};
}

CurvePtr CurveFactory::forClicks(CurveType kind)
{
    switch (kind) {
    case CurveType::LINE:
        return std::make_shared<Line>();
    case CurveType::POLYLINE:
        return std::make_shared<Polyline>();
    case CurveType::QUADBEZIER:
        return std::make_shared<QuadBezier>();
    case CurveType::CUBICBEZIER:
        return std::make_shared<CubicBezier>();
    case CurveType::CIRCLE:
        return std::make_shared<Circle>();
    case CurveType::CIRCLEARC:
        return std::make_shared<CircleArc>();
    case CurveType::NONE:
        break;
    }
    return nullptr;
}
