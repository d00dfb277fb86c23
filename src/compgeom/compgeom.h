#ifndef COMPGEOM_H
#define COMPGEOM_H

#include "compgeom/pnt2d.h"

#include <array>
#include <string>
#include <vector>

// Sign of an orientation determinant.
enum class DetSign { POSITIVE, NEGATIVE, ZERO };
std::string toString(DetSign sign);

// Kind of intersection of two straight segments.
enum class SegIntersection { DO_NOT_INTERSECT, COLLINEAR, TOUCH, DO_INTERSECT };
std::string toString(SegIntersection kind);

// Position of a point's projection relative to a segment.
enum class SegPosition { START_SEG, END_SEG, BEFORE_SEG, AFTER_SEG, INSIDE_SEG };
std::string toString(SegPosition position);

// Pick code of a point against a box, in the order left, right, below, above.
using PickCode = std::array<bool, 4>;

struct ClosestPointSegmentResult {
    double distance = 0.0;
    PntPtr point;
    double t = 0.0;
};

// ptInters is null and the parameters are 0 for DO_NOT_INTERSECT and COLLINEAR.
struct SegSegIntersectionResult {
    SegIntersection kind = SegIntersection::DO_NOT_INTERSECT;
    PntPtr ptInters;
    double t12 = 0.0;
    double t34 = 0.0;
};

struct PtPosWrtSegmentResult {
    SegPosition position = SegPosition::START_SEG;
    double t = 0.0;
};

struct LineLineIntersectionResult {
    bool status = false;
    std::vector<PntPtr> pts;
    std::vector<double> paramA;
    std::vector<double> paramB;
};

struct SelfIntersectionResult {
    bool status = false;
    std::vector<PntPtr> pts;
    std::vector<double> params;
    std::vector<bool> overlap;
};

struct PolyPolyIntersectionResult {
    bool status = false;
    std::vector<PntPtr> pts;
    std::vector<double> paramA;
    std::vector<double> paramB;
    std::vector<bool> overlapA;
};

// Stateless computational-geometry routines on points, segments, polylines and polygons.
// Segments are parametrised as p1 + t * (p2 - p1).
class CompGeom {
  public:
    // Absolute tolerance on segment parameters, doubled areas, coordinate extents
    // and arc lengths, never scaled to the model.
    static constexpr double ABSTOL = 1e-07;

    static PickCode pickCode(double x, double y, double xmin, double xmax, double ymin,
                             double ymax);
    // True when the closed segment meets the square of half side tol centred on pt.
    static bool pickLine(const Pnt2D& pt0, const Pnt2D& pt1, const Pnt2D& pt, double tol);
    // At the ends the closest point is p1 or p2 itself, with t exactly 0 or 1.
    // A zero-length segment gives p1 with t = 0.
    static ClosestPointSegmentResult getClosestPointSegment(const PntPtr& p1, const PntPtr& p2,
                                                            const Pnt2D& p);

    // The orientation determinant in plain floating-point arithmetic: its
    // value, whose sign may be wrong when the points are nearly collinear.
    static double orient2d(double pax, double pay, double pbx, double pby, double pcx, double pcy);
    static double valOrient2d(const Pnt2D& pa, const Pnt2D& pb, const Pnt2D& pc);
    // Exact orientation predicates: the determinant's true sign, with no
    // tolerance (see exactorientation.h for the range of coordinates).
    static DetSign signOrient2d(const Pnt2D& pa, const Pnt2D& pb, const Pnt2D& pc);
    static bool areCollinear(const Pnt2D& pa, const Pnt2D& pb, const Pnt2D& pc);
    static bool isLeftSide(const Pnt2D& p1, const Pnt2D& p2, const Pnt2D& p3);
    static bool isRightSide(const Pnt2D& p1, const Pnt2D& p2, const Pnt2D& p3);

    // Tolerant orientation predicates (ABSTOL on the doubled area).
    static DetSign signArea2d(const Pnt2D& p1, const Pnt2D& p2, const Pnt2D& p3);
    static double valArea2d(const Pnt2D& p1, const Pnt2D& p2, const Pnt2D& p3);
    static bool checkCollinearSegments(const Pnt2D& p1, const Pnt2D& p2, const Pnt2D& p3,
                                       const Pnt2D& p4);

    // A TOUCH point is the touching end point object itself.
    static SegSegIntersectionResult computeSegmentSegmentIntersection(const PntPtr& p1,
                                                                      const PntPtr& p2,
                                                                      const PntPtr& p3,
                                                                      const PntPtr& p4);
    // t is the projection's parameter, not rounded. A zero-length segment gives
    // START_SEG when p equals p1 and BEFORE_SEG otherwise, both with t = 0.
    static PtPosWrtSegmentResult getPtPosWrtSegment(const Pnt2D& p1, const Pnt2D& p2,
                                                    const Pnt2D& p);

    // Every common point of segments 12 and 34, with their parameters on both;
    // nothing when either segment has zero length.
    static LineLineIntersectionResult computeLineLineIntersection(const PntPtr& p1,
                                                                  const PntPtr& p2,
                                                                  const PntPtr& p3,
                                                                  const PntPtr& p4);

    // Places where a polyline meets itself, as ascending arc-length fractions.
    // In this and the next routine a vertex repeated exactly in place is skipped.
    static SelfIntersectionResult splitSelfIntersected(const std::vector<PntPtr>& _poly);

    // Common places of two polylines, ascending along A.
    static PolyPolyIntersectionResult
    computePolyPolyIntersection(const std::vector<PntPtr>& _polyA,
                                const std::vector<PntPtr>& _polyB);

    // The same answers found by testing every pair of chords: the plain
    // reference for the two routines above, which look only at chords whose
    // boxes come near each other.
    static SelfIntersectionResult splitSelfIntersectedAllPairs(const std::vector<PntPtr>& _poly);
    static PolyPolyIntersectionResult
    computePolyPolyIntersectionAllPairs(const std::vector<PntPtr>& _polyA,
                                        const std::vector<PntPtr>& _polyB);

    // Polygons are closed implicitly: the first vertex is not repeated at the end.
    static bool isCounterClockwisePolygon(const std::vector<PntPtr>& polygon);
    static bool isPointInPolygon(const std::vector<PntPtr>& polygon, const Pnt2D& pt);
};

#endif
