#include "compgeom/compgeom.h"

#include "compgeom/boxgrid.h"
#include "compgeom/exactorientation.h"

#include <algorithm>
#include <cmath>

std::string toString(DetSign sign)
{
    switch (sign) {
    case DetSign::POSITIVE:
        return "POSITIVE";
    case DetSign::NEGATIVE:
        return "NEGATIVE";
    case DetSign::ZERO:
        return "ZERO";
    }
    return "";
}

std::string toString(SegIntersection kind)
{
    switch (kind) {
    case SegIntersection::DO_NOT_INTERSECT:
        return "DO_NOT_INTERSECT";
    case SegIntersection::COLLINEAR:
        return "COLLINEAR";
    case SegIntersection::TOUCH:
        return "TOUCH";
    case SegIntersection::DO_INTERSECT:
        return "DO_INTERSECT";
    }
    return "";
}

std::string toString(SegPosition position)
{
    switch (position) {
    case SegPosition::START_SEG:
        return "START_SEG";
    case SegPosition::END_SEG:
        return "END_SEG";
    case SegPosition::BEFORE_SEG:
        return "BEFORE_SEG";
    case SegPosition::AFTER_SEG:
        return "AFTER_SEG";
    case SegPosition::INSIDE_SEG:
        return "INSIDE_SEG";
    }
    return "";
}

// ---------------------------------------------------------------------------
// Picking and closest point
// ---------------------------------------------------------------------------

PickCode CompGeom::pickCode(double x, double y, double xmin, double xmax, double ymin, double ymax)
{
    return {x<xmin, x> xmax, y<ymin, y> ymax};
}

bool CompGeom::pickLine(const Pnt2D& pt0, const Pnt2D& pt1, const Pnt2D& pt, double tol)
{
    // Each move puts the first end on the line of a side it was beyond; in exact
    // arithmetic four moves always settle the answer, so the bound only guards
    // against rounding keeping the end a hair outside forever.
    constexpr int MAX_CLIP_MOVES = 4;

    const double xmin = pt.x - tol;
    const double xmax = pt.x + tol;
    const double ymin = pt.y - tol;
    const double ymax = pt.y + tol;
    const double x1 = pt1.x;
    const double y1 = pt1.y;
    const PickCode code1 = pickCode(x1, y1, xmin, xmax, ymin, ymax);

    double x0 = pt0.x;
    double y0 = pt0.y;
    for (int moves = 0;; ++moves) {
        const PickCode code0 = pickCode(x0, y0, xmin, xmax, ymin, ymax);
        for (int side = 0; side < 4; ++side) {
            if (code0[side] && code1[side]) {
                return false;
            }
        }
        if (moves == MAX_CLIP_MOVES) {
            return !(code0[0] || code0[1] || code0[2] || code0[3]);
        }
        if (code0[0]) {
            y0 += (xmin - x0) * (y1 - y0) / (x1 - x0);
            x0 = xmin;
        } else if (code0[1]) {
            y0 += (xmax - x0) * (y1 - y0) / (x1 - x0);
            x0 = xmax;
        } else if (code0[2]) {
            x0 += (ymin - y0) * (x1 - x0) / (y1 - y0);
            y0 = ymin;
        } else if (code0[3]) {
            x0 += (ymax - y0) * (x1 - x0) / (y1 - y0);
            y0 = ymax;
        } else {
            return true;
        }
    }
}

ClosestPointSegmentResult CompGeom::getClosestPointSegment(const PntPtr& p1, const PntPtr& p2,
                                                           const Pnt2D& p)
{
    const Pnt2D dir = *p2 - *p1;
    const double lenSquare = Pnt2D::sizesquare(dir);
    if (lenSquare == 0.0) {
        // A segment of zero length is its first end.
        return {Pnt2D::euclidiandistance(*p1, p), p1, 0.0};
    }

    double t = Pnt2D::dotprod(dir, p - *p1) / lenSquare;
    PntPtr closest;
    if (std::abs(t) < ABSTOL || t < 0.0) {
        closest = p1;
        t = 0.0;
    } else if (std::abs(t - 1.0) < ABSTOL || t > 1.0) {
        closest = p2;
        t = 1.0;
    } else {
        closest = std::make_shared<Pnt2D>(*p1 + dir * t);
    }
    return {Pnt2D::euclidiandistance(*closest, p), closest, t};
}

// ---------------------------------------------------------------------------
// Orientation predicates
// ---------------------------------------------------------------------------

double CompGeom::orient2d(double pax, double pay, double pbx, double pby, double pcx, double pcy)
{
    return (pax - pcx) * (pby - pcy) - (pay - pcy) * (pbx - pcx);
}

DetSign CompGeom::signOrient2d(const Pnt2D& pa, const Pnt2D& pb, const Pnt2D& pc)
{
    const int sign = exactOrientationSign(pa.x, pa.y, pb.x, pb.y, pc.x, pc.y);
    if (sign > 0) {
        return DetSign::POSITIVE;
    }
    if (sign < 0) {
        return DetSign::NEGATIVE;
    }
    return DetSign::ZERO;
}

double CompGeom::valOrient2d(const Pnt2D& pa, const Pnt2D& pb, const Pnt2D& pc)
{
    return orient2d(pa.x, pa.y, pb.x, pb.y, pc.x, pc.y);
}

bool CompGeom::areCollinear(const Pnt2D& pa, const Pnt2D& pb, const Pnt2D& pc)
{
    return signOrient2d(pa, pb, pc) == DetSign::ZERO;
}

bool CompGeom::isLeftSide(const Pnt2D& p1, const Pnt2D& p2, const Pnt2D& p3)
{
    return signOrient2d(p1, p2, p3) == DetSign::POSITIVE;
}

bool CompGeom::isRightSide(const Pnt2D& p1, const Pnt2D& p2, const Pnt2D& p3)
{
    return signOrient2d(p1, p2, p3) == DetSign::NEGATIVE;
}

DetSign CompGeom::signArea2d(const Pnt2D& p1, const Pnt2D& p2, const Pnt2D& p3)
{
    const double area = valArea2d(p1, p2, p3);
    if (std::abs(area) < ABSTOL) {
        return DetSign::ZERO;
    }
    return area > 0.0 ? DetSign::POSITIVE : DetSign::NEGATIVE;
}

double CompGeom::valArea2d(const Pnt2D& p1, const Pnt2D& p2, const Pnt2D& p3)
{
    return Pnt2D::area2d(p1, p2, p3);
}

bool CompGeom::checkCollinearSegments(const Pnt2D& p1, const Pnt2D& p2, const Pnt2D& p3,
                                      const Pnt2D& p4)
{
    return signArea2d(p1, p2, p3) == DetSign::ZERO && signArea2d(p1, p2, p4) == DetSign::ZERO;
}

// ---------------------------------------------------------------------------
// Segment intersection
// ---------------------------------------------------------------------------

namespace {

bool sameNonZeroSign(DetSign s1, DetSign s2)
{
    return s1 == s2 && s1 != DetSign::ZERO;
}

// True when the extents [a1, a2] and [b1, b2] (in any order) are apart by more than ABSTOL.
bool extentsApart(double a1, double a2, double b1, double b2)
{
    const double aLow = std::min(a1, a2);
    const double aHigh = std::max(a1, a2);
    const double bLow = std::min(b1, b2);
    const double bHigh = std::max(b1, b2);
    return aHigh + CompGeom::ABSTOL < bLow || bHigh < aLow - CompGeom::ABSTOL;
}

// The side of line 12 on which p lies. As in signArea2d, a doubled area below
// ABSTOL counts as on the line, but for a segment shorter than 1 the bound
// shrinks with the square of its length: the offset from the line must then
// be below ABSTOL times the length. Two segments that cross at a tiny scale
// are thus never taken as collinear.
DetSign sideOfSegment(const Pnt2D& p1, const Pnt2D& p2, const Pnt2D& p)
{
    const double bound = CompGeom::ABSTOL * std::min(1.0, Pnt2D::sizesquare(p2 - p1));
    const double area = CompGeom::valArea2d(p1, p2, p);
    if (area == 0.0 || std::abs(area) < bound) {
        return DetSign::ZERO;
    }
    return area > 0.0 ? DetSign::POSITIVE : DetSign::NEGATIVE;
}

} // namespace

SegSegIntersectionResult CompGeom::computeSegmentSegmentIntersection(const PntPtr& p1,
                                                                     const PntPtr& p2,
                                                                     const PntPtr& p3,
                                                                     const PntPtr& p4)
{
    if (extentsApart(p1->x, p2->x, p3->x, p4->x) || extentsApart(p1->y, p2->y, p3->y, p4->y)) {
        return {SegIntersection::DO_NOT_INTERSECT, nullptr, 0.0, 0.0};
    }

    const DetSign sign123 = sideOfSegment(*p1, *p2, *p3);
    const DetSign sign124 = sideOfSegment(*p1, *p2, *p4);
    if (sign123 == DetSign::ZERO && sign124 == DetSign::ZERO) {
        return {SegIntersection::COLLINEAR, nullptr, 0.0, 0.0};
    }
    if (sameNonZeroSign(sign123, sign124)) {
        return {SegIntersection::DO_NOT_INTERSECT, nullptr, 0.0, 0.0};
    }
    const DetSign sign341 = sideOfSegment(*p3, *p4, *p1);
    const DetSign sign342 = sideOfSegment(*p3, *p4, *p2);
    if (sameNonZeroSign(sign341, sign342)) {
        return {SegIntersection::DO_NOT_INTERSECT, nullptr, 0.0, 0.0};
    }

    // The divisions below are safe: each divides by the difference of two
    // areas of opposite signs, neither of them zero.
    if (sign123 == DetSign::ZERO || sign124 == DetSign::ZERO) {
        PntPtr point = sign123 == DetSign::ZERO ? p3 : p4;
        const double t34 = sign123 == DetSign::ZERO ? 0.0 : 1.0;
        double t12;
        if (sign341 == DetSign::ZERO) {
            t12 = 0.0;
            point = p1;
        } else if (sign342 == DetSign::ZERO) {
            t12 = 1.0;
            point = p2;
        } else {
            const double area341 = valArea2d(*p3, *p4, *p1);
            const double area342 = valArea2d(*p3, *p4, *p2);
            t12 = area341 / (area341 - area342);
        }
        return {SegIntersection::TOUCH, point, t12, t34};
    }

    const double area123 = valArea2d(*p1, *p2, *p3);
    const double area124 = valArea2d(*p1, *p2, *p4);
    const double t34 = area123 / (area123 - area124);
    if (sign341 == DetSign::ZERO || sign342 == DetSign::ZERO) {
        const bool atStart = sign341 == DetSign::ZERO;
        return {SegIntersection::TOUCH, atStart ? p1 : p2, atStart ? 0.0 : 1.0, t34};
    }

    const double area341 = valArea2d(*p3, *p4, *p1);
    const double area342 = valArea2d(*p3, *p4, *p2);
    const double t12 = area341 / (area341 - area342);
    const PntPtr point = std::make_shared<Pnt2D>(*p3 + (*p4 - *p3) * t34);
    return {SegIntersection::DO_INTERSECT, point, t12, t34};
}

PtPosWrtSegmentResult CompGeom::getPtPosWrtSegment(const Pnt2D& p1, const Pnt2D& p2, const Pnt2D& p)
{
    const Pnt2D dir = p2 - p1;
    const double lenSquare = Pnt2D::sizesquare(dir);
    if (lenSquare == 0.0) {
        // A segment of zero length has no direction: a point on it is at its
        // start, any other point counts as before it.
        return {p == p1 ? SegPosition::START_SEG : SegPosition::BEFORE_SEG, 0.0};
    }

    const double t = Pnt2D::dotprod(dir, p - p1) / lenSquare;
    if (std::abs(t) < ABSTOL) {
        return {SegPosition::START_SEG, t};
    }
    if (std::abs(t - 1.0) < ABSTOL) {
        return {SegPosition::END_SEG, t};
    }
    if (t < 0.0) {
        return {SegPosition::BEFORE_SEG, t};
    }
    if (t > 1.0) {
        return {SegPosition::AFTER_SEG, t};
    }
    return {SegPosition::INSIDE_SEG, t};
}

// ---------------------------------------------------------------------------
// Collinear configuration of two segments
// ---------------------------------------------------------------------------

namespace {

// One end of the stretch shared by two collinear segments 12 and 34.
struct StretchEnd {
    PntPtr point;
    double t12;
    double t34;
};

// How segment 34 lies along the collinear segment 12. ends holds nothing when
// they are disjoint or 34 is degenerate, one end for an end contact and both
// ends of the shared stretch, ascending along 12, for an overlap.
struct CollinearConfig {
    SegPosition pos3_12;
    SegPosition pos4_12;
    std::vector<StretchEnd> ends;
};

// The table below names each end by the given point it is and by the
// source of its parameter along each segment.
enum class EndPoint { P1, P2, P3, P4 };
enum class EndParam { ZERO, ONE, T1_34, T2_34, T3_12, T4_12 };

struct EndRule {
    EndPoint point;
    EndParam t12;
    EndParam t34;
};

struct ConfigRule {
    SegPosition pos3;
    SegPosition pos4;
    int endCount;
    EndRule ends[2];
};

constexpr SegPosition BEFORE = SegPosition::BEFORE_SEG;
constexpr SegPosition START = SegPosition::START_SEG;
constexpr SegPosition INSIDE = SegPosition::INSIDE_SEG;
constexpr SegPosition END = SegPosition::END_SEG;
constexpr SegPosition AFTER = SegPosition::AFTER_SEG;
constexpr EndPoint P1 = EndPoint::P1;
constexpr EndPoint P2 = EndPoint::P2;
constexpr EndPoint P3 = EndPoint::P3;
constexpr EndPoint P4 = EndPoint::P4;
constexpr EndParam ZERO = EndParam::ZERO;
constexpr EndParam ONE = EndParam::ONE;
constexpr EndParam T1_34 = EndParam::T1_34;
constexpr EndParam T2_34 = EndParam::T2_34;
constexpr EndParam T3_12 = EndParam::T3_12;
constexpr EndParam T4_12 = EndParam::T4_12;

// Configurations with at least one common point; all others (disjoint or
// degenerate) have none. For (INSIDE, INSIDE) the two ends are swapped when
// p4 comes before p3 along 12.
constexpr ConfigRule COLLINEAR_RULES[] = {
    {BEFORE, START, 1, {{P1, ZERO, ONE}}},
    {START, BEFORE, 1, {{P1, ZERO, ZERO}}},
    {END, AFTER, 1, {{P2, ONE, ZERO}}},
    {AFTER, END, 1, {{P2, ONE, ONE}}},
    {START, END, 2, {{P1, ZERO, ZERO}, {P2, ONE, ONE}}},
    {END, START, 2, {{P1, ZERO, ONE}, {P2, ONE, ZERO}}},
    {BEFORE, INSIDE, 2, {{P1, ZERO, T1_34}, {P4, T4_12, ONE}}},
    {INSIDE, BEFORE, 2, {{P1, ZERO, T1_34}, {P3, T3_12, ZERO}}},
    {BEFORE, END, 2, {{P1, ZERO, T1_34}, {P2, ONE, ONE}}},
    {END, BEFORE, 2, {{P1, ZERO, T1_34}, {P2, ONE, ZERO}}},
    {START, INSIDE, 2, {{P1, ZERO, ZERO}, {P4, T4_12, ONE}}},
    {INSIDE, START, 2, {{P1, ZERO, ONE}, {P3, T3_12, ZERO}}},
    {INSIDE, INSIDE, 2, {{P3, T3_12, ZERO}, {P4, T4_12, ONE}}},
    {BEFORE, AFTER, 2, {{P1, ZERO, T1_34}, {P2, ONE, T2_34}}},
    {AFTER, BEFORE, 2, {{P1, ZERO, T1_34}, {P2, ONE, T2_34}}},
    {INSIDE, END, 2, {{P3, T3_12, ZERO}, {P2, ONE, ONE}}},
    {END, INSIDE, 2, {{P4, T4_12, ONE}, {P2, ONE, ZERO}}},
    {START, AFTER, 2, {{P1, ZERO, ZERO}, {P2, ONE, T2_34}}},
    {AFTER, START, 2, {{P1, ZERO, ONE}, {P2, ONE, T2_34}}},
    {INSIDE, AFTER, 2, {{P3, T3_12, ZERO}, {P2, ONE, T2_34}}},
    {AFTER, INSIDE, 2, {{P4, T4_12, ONE}, {P2, ONE, T2_34}}},
};

// Classifies two segments that computeSegmentSegmentIntersection found COLLINEAR.
CollinearConfig classifyCollinear(const PntPtr& p1, const PntPtr& p2, const PntPtr& p3,
                                  const PntPtr& p4)
{
    const PtPosWrtSegmentResult pos3 = CompGeom::getPtPosWrtSegment(*p1, *p2, *p3);
    const PtPosWrtSegmentResult pos4 = CompGeom::getPtPosWrtSegment(*p1, *p2, *p4);
    const double t1_34 = CompGeom::getPtPosWrtSegment(*p3, *p4, *p1).t;
    const double t2_34 = CompGeom::getPtPosWrtSegment(*p3, *p4, *p2).t;

    const auto pointOf = [&](EndPoint which) {
        switch (which) {
        case EndPoint::P1:
            return p1;
        case EndPoint::P2:
            return p2;
        case EndPoint::P3:
            return p3;
        case EndPoint::P4:
            return p4;
        }
        return p1;
    };
    const auto valueOf = [&](EndParam param) {
        switch (param) {
        case EndParam::ZERO:
            return 0.0;
        case EndParam::ONE:
            return 1.0;
        case EndParam::T1_34:
            return t1_34;
        case EndParam::T2_34:
            return t2_34;
        case EndParam::T3_12:
            return pos3.t;
        case EndParam::T4_12:
            return pos4.t;
        }
        return 0.0;
    };

    CollinearConfig config{pos3.position, pos4.position, {}};
    for (const ConfigRule& rule : COLLINEAR_RULES) {
        if (rule.pos3 != pos3.position || rule.pos4 != pos4.position) {
            continue;
        }
        for (int k = 0; k < rule.endCount; ++k) {
            const EndRule& end = rule.ends[k];
            config.ends.push_back({pointOf(end.point), valueOf(end.t12), valueOf(end.t34)});
        }
        break;
    }
    if (pos3.position == INSIDE && pos4.position == INSIDE && !(pos3.t < pos4.t)) {
        std::swap(config.ends[0], config.ends[1]);
    }
    return config;
}

bool isZeroLength(const Pnt2D& p1, const Pnt2D& p2)
{
    return Pnt2D::sizesquare(p2 - p1) == 0.0;
}

} // namespace

LineLineIntersectionResult CompGeom::computeLineLineIntersection(const PntPtr& p1, const PntPtr& p2,
                                                                 const PntPtr& p3, const PntPtr& p4)
{
    // A segment of zero length has no parameter along it: it meets nothing.
    if (isZeroLength(*p1, *p2) || isZeroLength(*p3, *p4)) {
        return {};
    }

    const SegSegIntersectionResult inters = computeSegmentSegmentIntersection(p1, p2, p3, p4);
    switch (inters.kind) {
    case SegIntersection::DO_NOT_INTERSECT:
        return {};
    case SegIntersection::TOUCH:
    case SegIntersection::DO_INTERSECT:
        return {true, {inters.ptInters}, {inters.t12}, {inters.t34}};
    case SegIntersection::COLLINEAR:
        break;
    }

    LineLineIntersectionResult result;
    for (const StretchEnd& end : classifyCollinear(p1, p2, p3, p4).ends) {
        result.pts.push_back(end.point);
        result.paramA.push_back(end.t12);
        result.paramB.push_back(end.t34);
    }
    result.status = !result.pts.empty();
    return result;
}

// ---------------------------------------------------------------------------
// Polylines
// ---------------------------------------------------------------------------

namespace {

// Places along a polyline closer than this in arc length are one place:
// ABSTOL, but for a polyline shorter than 1 a proportionally smaller length,
// so that a drawing at a tiny scale keeps its places apart.
double arcTolerance(double totalLength)
{
    return CompGeom::ABSTOL * std::min(1.0, totalLength);
}

// A polyline as the pair scans see it: its vertices and, for each vertex, its
// arc length and the length of the chord that starts there.
struct Chords {
    std::vector<PntPtr> pts;
    std::vector<double> arc;
    std::vector<double> length;

    int count() const { return static_cast<int>(pts.size()) - 1; }
    double total() const { return arc.empty() ? 0.0 : arc.back(); }
};

// Consecutive vertices that coincide exactly would give a chord of zero length,
// which has no parameter along it. Such a chord is dropped (the first of the
// coinciding vertices stands for them): it adds nothing to the arc length, and
// its neighbours still meet at the vertex it stood on.
Chords chordsOf(const std::vector<PntPtr>& poly)
{
    Chords chords;
    for (const PntPtr& p : poly) {
        if (chords.pts.empty()) {
            chords.pts.push_back(p);
            chords.arc.push_back(0.0);
            continue;
        }
        const Pnt2D& last = *chords.pts.back();
        if (isZeroLength(last, *p)) {
            continue;
        }
        const double length = Pnt2D::euclidiandistance(last, *p);
        chords.length.push_back(length);
        chords.arc.push_back(chords.arc.back() + length);
        chords.pts.push_back(p);
    }
    return chords;
}

// The box of chord i grown by ABSTOL on every side.
BoundBox grownChordBox(const Chords& poly, int i)
{
    const Pnt2D& p1 = *poly.pts[i];
    const Pnt2D& p2 = *poly.pts[i + 1];
    return {std::min(p1.x, p2.x) - CompGeom::ABSTOL, std::max(p1.x, p2.x) + CompGeom::ABSTOL,
            std::min(p1.y, p2.y) - CompGeom::ABSTOL, std::max(p1.y, p2.y) + CompGeom::ABSTOL};
}

std::vector<BoundBox> grownChordBoxes(const Chords& poly)
{
    std::vector<BoundBox> boxes;
    boxes.reserve(static_cast<std::size_t>(std::max(poly.count(), 0)));
    for (int i = 0; i < poly.count(); ++i) {
        boxes.push_back(grownChordBox(poly, i));
    }
    return boxes;
}

// Candidate chord pairs, visited in ascending (i, j) order. Every pair that
// can meet is visited: a pair whose grown boxes share no grid cell has, on one
// axis, fl(aHigh + ABSTOL) < fl(bLow - ABSTOL) <= bLow (or the same with the
// chords swapped), which is exactly the extent test that turns a pair down at
// the start of computeSegmentSegmentIntersection. The pairs left out would add
// no record, so the records and their order are those of the all-pairs scan.
struct GridChordPairs {
    template <typename Visit> static void self(const Chords& poly, Visit&& visit)
    {
        const std::vector<BoundBox> boxes = grownChordBoxes(poly);
        const BoxGrid grid(boxes);
        std::vector<int> candidates;
        for (int i = 0; i < poly.count(); ++i) {
            grid.query(boxes[i], candidates);
            for (auto j = std::upper_bound(candidates.begin(), candidates.end(), i);
                 j != candidates.end(); ++j) {
                visit(i, *j);
            }
        }
    }

    template <typename Visit>
    static void between(const Chords& polyA, const Chords& polyB, Visit&& visit)
    {
        const BoxGrid grid(grownChordBoxes(polyB));
        std::vector<int> candidates;
        for (int i = 0; i < polyA.count(); ++i) {
            grid.query(grownChordBox(polyA, i), candidates);
            for (int j : candidates) {
                visit(i, j);
            }
        }
    }
};

// Every pair of chords, the plain reference for the grid above.
struct AllChordPairs {
    template <typename Visit> static void self(const Chords& poly, Visit&& visit)
    {
        for (int i = 0; i < poly.count(); ++i) {
            for (int j = i + 1; j < poly.count(); ++j) {
                visit(i, j);
            }
        }
    }

    template <typename Visit>
    static void between(const Chords& polyA, const Chords& polyB, Visit&& visit)
    {
        for (int i = 0; i < polyA.count(); ++i) {
            for (int j = 0; j < polyB.count(); ++j) {
                visit(i, j);
            }
        }
    }
};

// ---- self-intersection ----

// A place where the polyline meets itself. A place made by an end of a
// doubled stretch (rather than by a crossing or a touch) marks nothing when it
// falls inside a longer doubled run: it is only where the polyline's
// vertices happen to lie.
struct SelfRecord {
    double arc;
    PntPtr point;
    bool stretchEnd;
};

// A stretch of the polyline, by arc length.
struct ArcStretch {
    double from;
    double to;
};

// The doubled stretches: each as covered by its first and by its second pass.
struct DoubledStretches {
    std::vector<ArcStretch> firstPass;
    std::vector<ArcStretch> secondPass;
};

bool selfRecordLess(const SelfRecord& r1, const SelfRecord& r2)
{
    if (r1.arc != r2.arc) {
        return r1.arc < r2.arc;
    }
    if (*r1.point < *r2.point || *r2.point < *r1.point) {
        return *r1.point < *r2.point;
    }
    return !r1.stretchEnd && r2.stretchEnd;
}

void addSelfCollinearRecords(const Chords& poly, int i, int j, std::vector<SelfRecord>& records,
                             DoubledStretches& doubled)
{
    const std::vector<PntPtr>& P = poly.pts;
    CollinearConfig config = classifyCollinear(P[i], P[i + 1], P[j], P[j + 1]);
    const double a = poly.arc[i];
    const double la = poly.length[i];
    const double b = poly.arc[j];
    const double lb = poly.length[j];

    if (config.ends.size() == 1) {
        // An end contact only counts between the first and the last chord,
        // where it marks the two ends of the polyline.
        if (i == 0 && j == poly.count() - 1) {
            records.push_back({0.0, P[0], false});
            records.push_back({b + lb, P[j + 1], false});
        }
        return;
    }
    if (config.ends.size() != 2) {
        return;
    }

    // A second pass that starts where chord i ends is reported at its own vertex.
    if (config.pos3_12 == END) {
        for (StretchEnd& end : config.ends) {
            if (end.t12 == 1.0 && end.t34 == 0.0) {
                end.point = P[j];
            }
        }
    }
    for (const StretchEnd& end : config.ends) {
        records.push_back({a + end.t12 * la, end.point, true});
        records.push_back({b + end.t34 * lb, end.point, true});
    }
    const auto [t12Low, t12High] = std::minmax(config.ends[0].t12, config.ends[1].t12);
    const auto [t34Low, t34High] = std::minmax(config.ends[0].t34, config.ends[1].t34);
    doubled.firstPass.push_back({a + t12Low * la, a + t12High * la});
    doubled.secondPass.push_back({b + t34Low * lb, b + t34High * lb});
}

void addSelfPairRecords(const Chords& poly, int i, int j, std::vector<SelfRecord>& records,
                        DoubledStretches& doubled)
{
    const std::vector<PntPtr>& P = poly.pts;
    const SegSegIntersectionResult inters =
        CompGeom::computeSegmentSegmentIntersection(P[i], P[i + 1], P[j], P[j + 1]);
    switch (inters.kind) {
    case SegIntersection::DO_NOT_INTERSECT:
        return;
    case SegIntersection::TOUCH:
        if (j == i + 1) {
            return; // adjacent chords always meet at their shared vertex
        }
        [[fallthrough]];
    case SegIntersection::DO_INTERSECT:
        records.push_back({poly.arc[i] + inters.t12 * poly.length[i], inters.ptInters, false});
        records.push_back({poly.arc[j] + inters.t34 * poly.length[j], inters.ptInters, false});
        return;
    case SegIntersection::COLLINEAR:
        addSelfCollinearRecords(poly, i, j, records, doubled);
        return;
    }
}

// The stretches united into maximal runs; stretches that meet within tol join.
std::vector<ArcStretch> unite(std::vector<ArcStretch> stretches, double tol)
{
    std::sort(stretches.begin(), stretches.end(),
              [](const ArcStretch& s1, const ArcStretch& s2) { return s1.from < s2.from; });
    std::vector<ArcStretch> runs;
    for (const ArcStretch& stretch : stretches) {
        if (!runs.empty() && stretch.from <= runs.back().to + tol) {
            runs.back().to = std::max(runs.back().to, stretch.to);
        } else {
            runs.push_back(stretch);
        }
    }
    return runs;
}

// Whether arc lies inside one of the runs, farther than tol from its ends.
bool insideRun(const std::vector<ArcStretch>& runs, double arc, double tol)
{
    return std::any_of(runs.begin(), runs.end(), [arc, tol](const ArcStretch& run) {
        return run.from + tol < arc && arc < run.to - tol;
    });
}

// Sorted records closer than the arc tolerance to their predecessor merge into
// the last retained one; a crossing or touch among them makes it one. Stretch ends
// inside a doubled run are then left out, and the stretch that begins at a
// place is flagged when it lies on a second pass: every piece of a retrace is
// dropped, including the pieces after a crossing inside it.
SelfIntersectionResult mergeSelfRecords(std::vector<SelfRecord> records,
                                        const DoubledStretches& doubled, double totalLength)
{
    const double tol = arcTolerance(totalLength);
    std::stable_sort(records.begin(), records.end(), selfRecordLess);
    std::vector<SelfRecord> retained{records.front()};
    for (size_t k = 1; k < records.size(); ++k) {
        if (std::abs(records[k].arc - records[k - 1].arc) > tol) {
            retained.push_back(records[k]);
        } else if (!records[k].stretchEnd) {
            retained.back().stretchEnd = false;
        }
    }

    const std::vector<ArcStretch> firstRuns = unite(doubled.firstPass, tol);
    const std::vector<ArcStretch> secondRuns = unite(doubled.secondPass, tol);
    std::vector<SelfRecord> places;
    for (const SelfRecord& record : retained) {
        if (!record.stretchEnd ||
            !(insideRun(firstRuns, record.arc, tol) || insideRun(secondRuns, record.arc, tol))) {
            places.push_back(record);
        }
    }

    SelfIntersectionResult result;
    result.status = true;
    for (size_t k = 0; k < places.size(); ++k) {
        const double next = k + 1 < places.size() ? places[k + 1].arc : totalLength;
        result.pts.push_back(places[k].point);
        result.params.push_back(places[k].arc / totalLength);
        result.overlap.push_back(insideRun(secondRuns, 0.5 * (places[k].arc + next), tol));
    }
    return result;
}

// ---- polyline-polyline ----

struct PairRecord {
    double arcA;
    double arcB;
    PntPtr point;
    bool overlap;
};

bool pairRecordLess(const PairRecord& r1, const PairRecord& r2)
{
    if (r1.arcA != r2.arcA) {
        return r1.arcA < r2.arcA;
    }
    if (r1.arcB != r2.arcB) {
        return r1.arcB < r2.arcB;
    }
    if (*r1.point < *r2.point || *r2.point < *r1.point) {
        return *r1.point < *r2.point;
    }
    return !r1.overlap && r2.overlap;
}

void addPairRecords(const Chords& polyA, const Chords& polyB, int i, int j,
                    std::vector<PairRecord>& records)
{
    const std::vector<PntPtr>& A = polyA.pts;
    const std::vector<PntPtr>& B = polyB.pts;
    const double a = polyA.arc[i];
    const double la = polyA.length[i];
    const double b = polyB.arc[j];
    const double lb = polyB.length[j];

    const SegSegIntersectionResult inters =
        CompGeom::computeSegmentSegmentIntersection(A[i], A[i + 1], B[j], B[j + 1]);
    switch (inters.kind) {
    case SegIntersection::DO_NOT_INTERSECT:
        return;
    case SegIntersection::TOUCH:
    case SegIntersection::DO_INTERSECT:
        records.push_back({a + inters.t12 * la, b + inters.t34 * lb, inters.ptInters, false});
        return;
    case SegIntersection::COLLINEAR:
        break;
    }

    // Of an overlap, the end nearer the start of chord i starts the shared stretch.
    const CollinearConfig config = classifyCollinear(A[i], A[i + 1], B[j], B[j + 1]);
    const bool overlap = config.ends.size() == 2;
    for (size_t k = 0; k < config.ends.size(); ++k) {
        const StretchEnd& end = config.ends[k];
        records.push_back({a + end.t12 * la, b + end.t34 * lb, end.point, overlap && k == 0});
    }
}

// Sorted records that come within the arc tolerance of their predecessor on
// either polyline merge into the last retained one, passing on a true flag.
PolyPolyIntersectionResult mergePairRecords(std::vector<PairRecord> records, double lengthA,
                                            double lengthB)
{
    const double tolA = arcTolerance(lengthA);
    const double tolB = arcTolerance(lengthB);
    std::stable_sort(records.begin(), records.end(), pairRecordLess);
    std::vector<PairRecord> retained{records.front()};
    for (size_t k = 1; k < records.size(); ++k) {
        const bool apartOnA = std::abs(records[k].arcA - records[k - 1].arcA) > tolA;
        const bool apartOnB = std::abs(records[k].arcB - records[k - 1].arcB) > tolB;
        if (apartOnA && apartOnB) {
            retained.push_back(records[k]);
        } else if (records[k].overlap) {
            retained.back().overlap = true;
        }
    }

    PolyPolyIntersectionResult result;
    result.status = true;
    for (const PairRecord& record : retained) {
        result.pts.push_back(record.point);
        result.paramA.push_back(record.arcA / lengthA);
        result.paramB.push_back(record.arcB / lengthB);
        result.overlapA.push_back(record.overlap);
    }
    return result;
}

} // namespace

namespace {

template <typename ChordPairs>
SelfIntersectionResult selfIntersections(const std::vector<PntPtr>& _poly)
{
    const Chords poly = chordsOf(_poly);
    std::vector<SelfRecord> records;
    DoubledStretches doubled;
    ChordPairs::self(poly, [&](int i, int j) { addSelfPairRecords(poly, i, j, records, doubled); });
    if (records.empty()) {
        return {};
    }
    return mergeSelfRecords(std::move(records), doubled, poly.total());
}

template <typename ChordPairs>
PolyPolyIntersectionResult polyPolyIntersections(const std::vector<PntPtr>& _polyA,
                                                 const std::vector<PntPtr>& _polyB)
{
    const Chords polyA = chordsOf(_polyA);
    const Chords polyB = chordsOf(_polyB);
    std::vector<PairRecord> records;
    ChordPairs::between(polyA, polyB,
                        [&](int i, int j) { addPairRecords(polyA, polyB, i, j, records); });
    if (records.empty()) {
        return {};
    }
    return mergePairRecords(std::move(records), polyA.total(), polyB.total());
}

} // namespace

SelfIntersectionResult CompGeom::splitSelfIntersected(const std::vector<PntPtr>& _poly)
{
    return selfIntersections<GridChordPairs>(_poly);
}

SelfIntersectionResult CompGeom::splitSelfIntersectedAllPairs(const std::vector<PntPtr>& _poly)
{
    return selfIntersections<AllChordPairs>(_poly);
}

PolyPolyIntersectionResult CompGeom::computePolyPolyIntersection(const std::vector<PntPtr>& _polyA,
                                                                 const std::vector<PntPtr>& _polyB)
{
    return polyPolyIntersections<GridChordPairs>(_polyA, _polyB);
}

PolyPolyIntersectionResult
CompGeom::computePolyPolyIntersectionAllPairs(const std::vector<PntPtr>& _polyA,
                                              const std::vector<PntPtr>& _polyB)
{
    return polyPolyIntersections<AllChordPairs>(_polyA, _polyB);
}

// ---------------------------------------------------------------------------
// Polygons
// ---------------------------------------------------------------------------

bool CompGeom::isCounterClockwisePolygon(const std::vector<PntPtr>& polygon)
{
    double doubleArea = 0.0;
    for (size_t i = 2; i < polygon.size(); ++i) {
        doubleArea += Pnt2D::area2d(*polygon[0], *polygon[i - 1], *polygon[i]);
    }
    return doubleArea > 0.0;
}

namespace {

// Whether the edge p1-p2 crosses the ray from pt towards increasing x. A vertex
// on the ray counts for an edge only when the edge's other end lies above it.
bool edgeCrossesRay(const Pnt2D& p1, const Pnt2D& p2, const Pnt2D& pt)
{
    const double x = pt.x;
    const double y = pt.y;
    if (p1.y == p2.y) {
        return false;
    }
    if ((p1.y > y && p2.y > y) || (p1.x < x && p2.x < x) || (p1.y < y && p2.y < y)) {
        return false;
    }
    if (p1.y == y) {
        return p1.x > x && p2.y > y;
    }
    if (p2.y == y) {
        return p2.x > x && p1.y > y;
    }
    if (p1.x > x && p2.x > x) {
        return true;
    }
    double xc = p1.x;
    if (p1.x != p2.x) {
        xc += (y - p1.y) * (p1.x - p2.x) / (p1.y - p2.y);
    }
    return xc > x;
}

} // namespace

bool CompGeom::isPointInPolygon(const std::vector<PntPtr>& polygon, const Pnt2D& pt)
{
    const size_t n = polygon.size();
    int crossings = 0;
    for (size_t k = 0; k < n; ++k) {
        if (edgeCrossesRay(*polygon[k], *polygon[(k + 1) % n], pt)) {
            ++crossings;
        }
    }
    return crossings % 2 == 1;
}
