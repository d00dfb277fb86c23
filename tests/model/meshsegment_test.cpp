#include "model/meshsegment.h"

#include "curves/quadbezier.h"
#include "model/segment.h"
#include "support/modelbuilder.h"

#include <gtest/gtest.h>

#include <limits>

TEST(MeshSegment, StartsWithOneSubdivisionOfRatioOneAndTheWindowClosed)
{
    const MeshSegment meshSegment;
    EXPECT_EQ(meshSegment.getNumberOfSubdivisions(), 1);
    EXPECT_EQ(meshSegment.getSubdivisionRatio(), 1.0);
    EXPECT_FALSE(meshSegment.getDisplayInfo());
}

// The last part is `ratio` times the first, the parts changing linearly.
TEST(MeshSegment, GradesTheSubdivisionOfALine)
{
    const auto segment = std::make_shared<Segment>(makeLine(0, 0, 12, 0));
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
        ASSERT_EQ(pts.size(), c.fractions.size());
        for (std::size_t i = 0; i < pts.size(); ++i) {
            EXPECT_NEAR(pts[i]->x, 12.0 * c.fractions[i], 1e-12);
            EXPECT_EQ(pts[i]->y, 0.0);
        }
    }
}

TEST(MeshSegment, LinePointsRunFromTheFirstPointToTheSecond)
{
    const std::vector<PntPtr> pts = MeshSegment::generateLineSdvPnts({1, 2}, {5, 10}, 4, 1.0);
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_EQ(*pts[0], Pnt2D(2, 4));
    EXPECT_EQ(*pts[1], Pnt2D(3, 6));
    EXPECT_EQ(*pts[2], Pnt2D(4, 8));
}

// The points follow the curve from the segment's start, on every leg of a polyline.
TEST(MeshSegment, SubdividesAPolylineAlongItsLegs)
{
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
    for (const CurvePtr& curve :
         std::vector<CurvePtr>{makeLine(3, 4, 3, 4), makePolyline({{3, 4}, {3, 4}, {3, 4}})}) {
        SCOPED_TRACE(toString(curve->getType()));
        const auto segment = std::make_shared<Segment>(curve);
        const std::vector<PntPtr> pts = MeshSegment::generateSegmentSdvPnts(segment, 3, 2.0);
        ASSERT_EQ(pts.size(), 2u);
        for (const PntPtr& p : pts)
            EXPECT_EQ(*p, Pnt2D(3, 4));
    }
}
