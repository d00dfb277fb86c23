/*
 * Checks MeshSegment's static point generators and its rule for counting parts.
 * generateSegmentSdvPnts places the n - 1 interior points of a curve cut into n parts. The points
 * are graded so the last part is ratio times the first and spaced in the curve parameter; a
 * polyline's sharp vertices are forced to be points, with the parts shared out among its
 * stretches. partsForLength picks a part count from a length and an element size, and
 * generateSegmentSdvPntsOfSize applies that count stretch by stretch, returning a status, the
 * points and a refusal message. The anonymous-namespace helpers turn points back into arc
 * positions and into part counts between corners.
 */
#include "model/meshsegment.h"

#include "curves/quadbezier.h"
#include "model/segment.h"
#include "support/modelbuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>

TEST(MeshSegment, StartsWithOneSubdivisionOfRatioOneAndTheWindowClosed)
{
    // A default-constructed holder: one part, ratio 1, display flag off.
    const MeshSegment meshSegment;
    EXPECT_EQ(meshSegment.getNumberOfSubdivisions(), 1);
    EXPECT_EQ(meshSegment.getSubdivisionRatio(), 1.0);
    EXPECT_FALSE(meshSegment.getDisplayInfo());
}

// The last part is `ratio` times the first, the parts changing linearly.
TEST(MeshSegment, GradesTheSubdivisionOfALine)
{
    // A line of length 12 along the x axis, so each expected x is 12 times a fraction.
    const auto segment = std::make_shared<Segment>(makeLine(0, 0, 12, 0));
    // Worked case n 4, ratio 2: parts a, 4a/3, 5a/3, 2a sum to 6a = 12, so a = 2 and the points
    // fall at 2, 14/3 and 8. For n 5, ratio 0.5, parts 3.2, 2.8, 2.4, 2.0, 1.6 put the points at
    // 3.2, 6, 8.4 and 10.4. Fewer than 2 parts, or a ratio that is not a finite positive number,
    // give no points.
    const struct {
        int n;
        double ratio;
        std::vector<double> fractions;
    } cases[] = {
        {4, 1.0, {0.25, 0.5, 0.75}},
        {4, 2.0, {2.0 / 12, 14.0 / 36, 8.0 / 12}},
        {2, 3.0, {0.25}},
        {5, 0.5, {4.0 / 15, 0.5, 0.7, 13.0 / 15}},
        {1, 1.0, {}},
        {0, 1.0, {}},
        {4, 0.0, {}},
        {4, -1.0, {}},
        {4, std::numeric_limits<double>::infinity(), {}},
        {4, std::numeric_limits<double>::quiet_NaN(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "n " << c.n << ", ratio " << c.ratio);
        const std::vector<PntPtr> pts = MeshSegment::generateSegmentSdvPnts(segment, c.n, c.ratio);
        // ASSERT, so a wrong count stops the case before the points are indexed.
        ASSERT_EQ(pts.size(), c.fractions.size());
        for (std::size_t i = 0; i < pts.size(); ++i) {
            EXPECT_NEAR(pts[i]->x, 12.0 * c.fractions[i], 1e-12);
            EXPECT_EQ(pts[i]->y, 0.0);
        }
    }
}

TEST(MeshSegment, LinePointsRunFromTheFirstPointToTheSecond)
{
    // From (1, 2) to (5, 10) in four equal steps of (1, 2).
    const std::vector<PntPtr> pts = MeshSegment::generateLineSdvPnts({1, 2}, {5, 10}, 4, 1.0);
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_EQ(*pts[0], Pnt2D(2, 4));
    EXPECT_EQ(*pts[1], Pnt2D(3, 6));
    EXPECT_EQ(*pts[2], Pnt2D(4, 8));
}

// The points follow the curve from the segment's start, on every leg of a polyline.
TEST(MeshSegment, SubdividesAPolylineAlongItsLegs)
{
    // A polyline of length 8 in 4 parts of 2: the points are (2, 0), then (4, 0) at the turn, then
    // (4, 2).
    const auto segment = std::make_shared<Segment>(makePolyline({{0, 0}, {4, 0}, {4, 4}}));
    const std::vector<PntPtr> pts = MeshSegment::generateSegmentSdvPnts(segment, 4, 1.0);
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_NEAR(pts[0]->x, 2.0, 1e-12);
    EXPECT_NEAR(pts[1]->x, 4.0, 1e-12);
    EXPECT_NEAR(pts[1]->y, 0.0, 1e-12);
    EXPECT_NEAR(pts[2]->y, 2.0, 1e-12);
}

// Spacing is in the curve parameter: the one point of a halved Bezier curve
// is its point at t = 0.5, not the middle of its length.
TEST(MeshSegment, SubdividesABezierCurveInItsParameter)
{
    // With control points (0, 0), (0, 4) and (8, 0), the weights 1/4, 1/2, 1/4 at t = 0.5 give (2,
    // 2).
    const auto segment = std::make_shared<Segment>(
        std::make_shared<QuadBezier>(std::make_shared<Pnt2D>(0, 0), std::make_shared<Pnt2D>(0, 4),
                                     std::make_shared<Pnt2D>(8, 0)));
    const std::vector<PntPtr> pts = MeshSegment::generateSegmentSdvPnts(segment, 2, 1.0);
    ASSERT_EQ(pts.size(), 1u);
    EXPECT_NEAR(pts[0]->x, 2.0, 1e-12);
    EXPECT_NEAR(pts[0]->y, 2.0, 1e-12);
}

// A segment of length 0 has all its subdivision points at its one place.
TEST(MeshSegment, SubdividesASegmentOfLengthZeroAtItsPoint)
{
    // A degenerate line, and a polyline whose three vertices coincide.
    for (const CurvePtr& curve :
         std::vector<CurvePtr>{makeLine(3, 4, 3, 4), makePolyline({{3, 4}, {3, 4}, {3, 4}})}) {
        SCOPED_TRACE(toString(curve->getType()));
        const auto segment = std::make_shared<Segment>(curve);
        // 3 parts give 2 points, both at (3, 4) whatever the ratio.
        const std::vector<PntPtr> pts = MeshSegment::generateSegmentSdvPnts(segment, 3, 2.0);
        ASSERT_EQ(pts.size(), 2u);
        for (const PntPtr& p : pts)
            EXPECT_EQ(*p, Pnt2D(3, 4));
    }
}

namespace {

// The L-shaped closed polyline: six stretches of lengths 8, 3, 5, 5, 3, 8.
const std::vector<Pnt2D> L_SHAPE = {{1, 1}, {9, 1}, {9, 4}, {4, 4}, {4, 9}, {1, 9}, {1, 1}};

// The arc length from the polyline's start to a point on it, the first
// place at or after `from` where the point lies.
double arcPosition(const std::vector<Pnt2D>& vertices, const Pnt2D& p, double from)
{
    double before = 0.0;
    for (std::size_t i = 0; i + 1 < vertices.size(); ++i) {
        const Pnt2D& a = vertices[i];
        const Pnt2D& b = vertices[i + 1];
        const double chord = Pnt2D::euclidiandistance(a, b);
        // The parameter of p's projection onto leg ab, clamped to the leg.
        const double along = std::clamp(Pnt2D::dotprod(p - a, b - a) / (chord * chord), 0.0, 1.0);
        const double position = before + along * chord;
        // p is on this leg when it lies within 1e-12 of its projection. The check against `from`
        // skips earlier passes through the same place, as on the closed L, whose start (1, 1) is
        // also its end.
        if (Pnt2D::euclidiandistance(p, a + (b - a) * along) < 1e-12 && position >= from)
            return position;
        before += chord;
    }
    // The failure is recorded, and `from` is returned so callers carry on.
    ADD_FAILURE() << p.x << ", " << p.y << " is not on the polyline after " << from;
    return from;
}

// The number of parts between the segment's ends and its corners, which must
// be subdivision points with the corners' very coordinates.
std::vector<int> partsPerStretch(const std::vector<PntPtr>& pts, const std::vector<Pnt2D>& corners)
{
    std::vector<int> counts;
    // previous starts at -1, so the first count is the corner's index + 1, the parts from the
    // start to the first corner.
    std::ptrdiff_t previous = -1;
    for (const Pnt2D& corner : corners) {
        const auto at =
            std::find_if(pts.begin(), pts.end(), [&](const PntPtr& p) { return *p == corner; });
        EXPECT_NE(at, pts.end()) << "no subdivision point at " << corner.x << ", " << corner.y;
        // For L in 20, the corners sit at indices 4, 6, 9, 12 and 14 of 19 points, giving counts
        // 5, 2, 3, 3 and 2.
        counts.push_back(static_cast<int>(at - pts.begin() - previous));
        previous = at - pts.begin();
    }
    // The last count runs from the last corner to the end: 19 - 14 = 5. With no corners, it is the
    // whole pts.size() + 1 parts.
    counts.push_back(static_cast<int>(static_cast<std::ptrdiff_t>(pts.size()) - previous));
    return counts;
}

void expectInOrderAlong(const std::vector<Pnt2D>& vertices, const std::vector<PntPtr>& pts)
{
    double previous = 0.0;
    for (const PntPtr& p : pts) {
        const double position = arcPosition(vertices, *p, previous);
        // Positions must rise strictly from 0, so no point sits at the start and no two points
        // share a place.
        EXPECT_GT(position, previous);
        previous = position;
    }
}

} // namespace

// A vertex where the polyline turns by more than the corner angle is a
// subdivision point; the parts are shared out by length, at least one a stretch.
TEST(MeshSegment, CornersOfAPolylineAreSubdivisionPoints)
{
    // L in 20: stretches 8, 3, 5, 5, 3, 8 of 32 give 20 × 8 / 32 = 5, 20 × 3 / 32 ≈ 1.9 → 2 and 20
    // × 5 / 32 ≈ 3.1 → 3. L in 3 and L in 1 still get 6 parts, one per stretch. The vertex (2, 0)
    // is straight, so stretches of 6 and 3 share 6 parts as 4 and 2. The corner angle lies between
    // turns of 0.72 and 1.19 degrees.
    const struct {
        const char* name;
        std::vector<Pnt2D> vertices;
        int n;
        std::vector<Pnt2D> corners;
        std::vector<int> counts;
    } cases[] = {
        {"L in 20", L_SHAPE, 20, {{9, 1}, {9, 4}, {4, 4}, {4, 9}, {1, 9}}, {5, 2, 3, 3, 2, 5}},
        {"L in 3", L_SHAPE, 3, {{9, 1}, {9, 4}, {4, 4}, {4, 9}, {1, 9}}, {1, 1, 1, 1, 1, 1}},
        {"L in 1", L_SHAPE, 1, {{9, 1}, {9, 4}, {4, 4}, {4, 9}, {1, 9}}, {1, 1, 1, 1, 1, 1}},
        {"straight vertex", {{0, 0}, {2, 0}, {6, 0}, {6, 3}}, 6, {{6, 0}}, {4, 2}},
        {"turn of 0.72 degrees", {{0, 0}, {4, 0.03}, {10, 0}}, 3, {}, {3}},
        {"turn of 1.19 degrees", {{0, 0}, {4, 0.05}, {10, 0}}, 3, {{4, 0.05}}, {1, 2}},
        {"reversal", {{0, 0}, {4, 0}, {2.5, 0}}, 7, {{4, 0}}, {5, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto segment = std::make_shared<Segment>(makePolyline(c.vertices));
        // Reversal case: legs of 4 and 1.5 share 7 parts, 7 × 4 / 5.5 ≈ 5.1 → 5, leaving 2.
        const std::vector<PntPtr> pts = MeshSegment::generateSegmentSdvPnts(segment, c.n, 1.0);
        EXPECT_EQ(partsPerStretch(pts, c.corners), c.counts);
        expectInOrderAlong(c.vertices, pts);
        // Each vertex is a point exactly when it is a listed corner; the ends are never points,
        // since only interior points come back.
        for (const Pnt2D& vertex : c.vertices) {
            const bool isNode =
                std::any_of(pts.begin(), pts.end(), [&](const PntPtr& p) { return *p == vertex; });
            const bool isCorner =
                std::find(c.corners.begin(), c.corners.end(), vertex) != c.corners.end();
            EXPECT_EQ(isNode, isCorner) << vertex.x << ", " << vertex.y;
        }
    }
}

// Part sizes change linearly along the whole curve: within each stretch they
// are a constant multiple of 1 + (ratio - 1) i / (N - 1), part i of N.
TEST(MeshSegment, GradingRunsAlongTheWholeCurveThroughItsCorners)
{
    // Three stretches of 6, 4 and 6, 16 in all, with corners at (6, 0) and (6, 4).
    const std::vector<Pnt2D> vertices = {{0, 0}, {6, 0}, {6, 4}, {0, 4}};
    const std::vector<Pnt2D> corners = {{6, 0}, {6, 4}};
    for (double ratio : {1.0, 3.0, 0.4}) {
        SCOPED_TRACE(ratio);
        const auto segment = std::make_shared<Segment>(makePolyline(vertices));
        const std::vector<PntPtr> pts = MeshSegment::generateSegmentSdvPnts(segment, 10, ratio);
        const std::vector<int> counts = partsPerStretch(pts, corners);
        ASSERT_EQ(counts.size(), 3u);

        // Arc positions of every node, both ends 0 and 16 included, so 10 parts lie between 11
        // positions.
        std::vector<double> positions{0.0};
        for (const PntPtr& p : pts)
            positions.push_back(arcPosition(vertices, *p, positions.back()));
        positions.push_back(16.0);
        const int total = static_cast<int>(positions.size()) - 1;
        ASSERT_EQ(total, 10);
        // i counts parts over the whole curve and does not restart at a corner, so the shape keeps
        // running through the corners.
        int i = 0;
        for (int count : counts) {
            double multiple = 0.0;
            for (int k = 0; k < count; ++k, ++i) {
                // For ratio 3, N 10, part 9 is divided by 1 + 2 × 9 / 9 = 3. Within a stretch
                // every quotient equals the first; each stretch may have its own multiple.
                const double shape = 1.0 + (ratio - 1.0) * i / (total - 1);
                const double part = (positions[i + 1] - positions[i]) / shape;
                if (k == 0)
                    multiple = part;
                EXPECT_NEAR(part, multiple, 1e-12 * multiple) << "part " << i;
            }
        }
    }
}

TEST(MeshSegment, PartsForALengthAreClosestToTheSize)
{
    // A zero length gives 1 part. 10000 parts is the most accepted, so 10001 by 1 is refused, as
    // is any size that is not a finite positive number.
    const struct {
        double length;
        double size;
        std::optional<int> parts;
    } cases[] = {
        {10, 5, 2},
        {10, 4, 3},   // parts of 3.33 beat parts of 5
        {10, 7, 2},   // 1.43 sizes: parts of 5 beat one of 10, though 1.43 rounds to 1
        {10, 7.6, 1}, // one of 10 beats parts of 5
        {10, 7.5, 2}, // one of 10 and parts of 5 are as close: the more parts
        {3, 2.25, 2},
        {10, 20, 1},
        {0, 1, 1},
        {10000, 1, MeshSegment::MAX_PARTS},
        {10001, 1, std::nullopt},
        {10, 0, std::nullopt},
        {10, -1, std::nullopt},
        {10, std::numeric_limits<double>::infinity(), std::nullopt},
        {10, std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MeshSegment::partsForLength(c.length, c.size), c.parts)
            << c.length << " by " << c.size;
}

TEST(MeshSegment, ElementSizeSetsThePartsOfEachStretch)
{
    // The L's vertices without its start and its repeated end: the five corners.
    const std::vector<Pnt2D> lCorners(L_SHAPE.begin() + 1, L_SHAPE.end() - 1);
    // By 2.5: 8 / 2.5 = 3.2 → 3, 3 / 2.5 = 1.2 → 1, 5 / 2.5 = 2. Line by 4: 10 / 4 = 2.5 falls
    // between 2 parts of 5 and 3 of 3.33, and 3.33 is closer to 4.
    const struct {
        const char* name;
        CurvePtr curve;
        double size;
        std::vector<Pnt2D> corners;
        std::vector<int> counts;
    } cases[] = {
        {"L by 1", makePolyline(L_SHAPE), 1.0, lCorners, {8, 3, 5, 5, 3, 8}},
        {"L by 2.5", makePolyline(L_SHAPE), 2.5, lCorners, {3, 1, 2, 2, 1, 3}},
        {"L by 100", makePolyline(L_SHAPE), 100.0, lCorners, {1, 1, 1, 1, 1, 1}},
        {"line by 4", makeLine(0, 0, 0, 10), 4.0, {}, {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto segment = std::make_shared<Segment>(c.curve);
        const MeshSegment::Subdivision sdv =
            MeshSegment::generateSegmentSdvPntsOfSize(segment, c.size, 1.0);
        ASSERT_TRUE(sdv.status) << sdv.message;
        EXPECT_EQ(partsPerStretch(sdv.points, c.corners), c.counts);
    }
}

TEST(MeshSegment, ElementSizesThatCannotBeAreRefusedWithTheReason)
{
    const auto segment = std::make_shared<Segment>(makePolyline(L_SHAPE));
    // For 0.0031, the longest stretch needs 8 / 0.0031 ≈ 2581 parts, but the whole 32 needs about
    // 10323. For 1e-4, a single stretch of 8 already needs 80000.
    const struct {
        double size;
        const char* message;
    } cases[] = {
        {0.0, "The element size must be a number greater than 0, not 0.0."},
        {-2.0, "The element size must be a number greater than 0, not -2.0."},
        {std::numeric_limits<double>::quiet_NaN(), "The element size must be a number greater"},
        {1e-4, "An element size of 0.0001 makes more than 10000 parts on a curve."},
        // Each stretch within the bound, the whole curve beyond it.
        {0.0031, "An element size of 0.0031 makes more than 10000 parts on a curve."},
    };
    for (const auto& c : cases) {
        const MeshSegment::Subdivision sdv =
            MeshSegment::generateSegmentSdvPntsOfSize(segment, c.size, 1.0);
        EXPECT_FALSE(sdv.status);
        EXPECT_TRUE(sdv.points.empty());
        // rfind(prefix, 0) == 0 checks that the message begins with the expected text; for NaN
        // only the opening words are compared.
        EXPECT_EQ(sdv.message.rfind(c.message, 0), 0u) << sdv.message;
    }
}
