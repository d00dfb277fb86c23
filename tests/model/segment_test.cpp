/*
 * Checks Segment on lines and on one out-and-back polyline. A segment's polyline shares the
 * curve's point objects, and its subdivision count follows the stored subdivision points.
 * closestPoint refuses parameters outside 0 to 1, and split cuts a segment into pieces. Pieces are
 * compared by their polyline coordinates, with a missing piece written as nullopt.
 */
#include "model/segment.h"

#include "support/modelbuilder.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(SegmentTest, PolylineEntriesAreTheCurvesOwnPoints)
{
    const CurvePtr line = makeLine(0, 0, 4, 2);
    const Segment segment(line);

    // A line's polyline is just its two end points, and these are the curve's own objects,
    // compared as pointers.
    ASSERT_EQ(segment.getPolylinePts().size(), 2u);
    EXPECT_EQ(segment.getPolylinePts().front(), line->getPntInit());
    EXPECT_EQ(segment.getPolylinePts().back(), line->getPntEnd());
    EXPECT_EQ(segment.getPntInit(), line->getPntInit());
    EXPECT_EQ(segment.getPntEnd(), line->getPntEnd());
}

TEST(SegmentTest, SubdivisionCountFollowsTheStoredPoints)
{
    Segment segment(makeLine(0, 0, 4, 0));
    // With no subdivision points the count is 1; it is the number of stored points plus one, so
    // three points give 4.
    EXPECT_EQ(segment.getNumberSdv(), 1);
    EXPECT_TRUE(segment.getSdvPoints().empty());

    const std::vector<PntPtr> pts{std::make_shared<Pnt2D>(1, 0), std::make_shared<Pnt2D>(2, 0),
                                  std::make_shared<Pnt2D>(3, 0)};
    segment.setSdvPoints(pts);
    EXPECT_EQ(segment.getNumberSdv(), 4);
    EXPECT_EQ(segment.getSdvPoints(), pts);

    // Setting an empty list brings the count back to 1, as delSdvPoints does.
    segment.setSdvPoints({});
    EXPECT_EQ(segment.getNumberSdv(), 1);

    segment.setSdvPoints(pts);
    segment.delSdvPoints();
    EXPECT_EQ(segment.getNumberSdv(), 1);
    EXPECT_TRUE(segment.getSdvPoints().empty());
}

// A line whose closest point always reports the parameter it is given.
class LineWithParam : public Line {
  public:
    explicit LineWithParam(double t) : t(t)
    {
        addCtrlPoint(0, 0);
        addCtrlPoint(10, 0);
    }
    ClosestPointResult closestPoint(double x, double y) const override
    {
        // The geometry comes from the base Line, so only the reported parameter is forced.
        ClosestPointResult result = Line::closestPoint(x, y);
        result.t = t;
        return result;
    }

  private:
    double t;
};

// Only the reported parameter decides status: t in [0, 1], ends included, is accepted. The point
// and distance are filled either way: (3, 1) projects onto (3, 0), one unit away.
TEST(SegmentTest, ClosestPointOutsideTheParameterRangeIsRefused)
{
    const struct {
        double t;
        bool status;
    } cases[] = {{-0.2, false}, {0.0, true}, {0.5, true}, {1.0, true}, {1.2, false}};
    for (const auto& c : cases) {
        const Segment segment(std::make_shared<LineWithParam>(c.t));
        const Segment::ClosestPoint found = segment.closestPoint(3, 1);
        EXPECT_EQ(found.status, c.status) << "t = " << c.t;
        EXPECT_EQ(XY(found.x, found.y), XY(3, 0));
        EXPECT_DOUBLE_EQ(found.distance, 1.0);
    }
}

using Piece = std::optional<std::vector<XY>>;

// One entry per piece, nullopt where split returned a null piece.
std::vector<Piece> pieceShapes(const std::vector<SegmentPtr>& pieces)
{
    std::vector<Piece> shapes;
    for (const SegmentPtr& piece : pieces)
        shapes.push_back(piece ? Piece(xys(piece->getPolylinePts())) : std::nullopt);
    return shapes;
}

// split gives one piece more than there are cuts. A cut at either end leaves a null piece there
// rather than one of zero length, and two cuts at 1.0 give two trailing nulls. Every piece starts
// unselected with one subdivision.
TEST(SegmentSplitTest, CutsALineIntoPiecesInOrder)
{
    const struct {
        const char* name;
        std::vector<double> params;
        std::vector<PntPtr> pts;
        std::vector<Piece> expected;
    } cases[] = {
        {"one inner cut", {0.4}, points({{4, 0}}), {{{{0, 0}, {4, 0}}}, {{{4, 0}, {10, 0}}}}},
        {"two inner cuts",
         {0.2, 0.6},
         points({{2, 0}, {6, 0}}),
         {{{{0, 0}, {2, 0}}}, {{{2, 0}, {6, 0}}}, {{{6, 0}, {10, 0}}}}},
        {"cut at the start", {0.0}, points({{0, 0}}), {std::nullopt, {{{0, 0}, {10, 0}}}}},
        {"cut at the end", {1.0}, points({{10, 0}}), {{{{0, 0}, {10, 0}}}, std::nullopt}},
        {"cuts past the end of the curve",
         {1.0, 1.0},
         points({{10, 0}, {10, 0}}),
         {{{{0, 0}, {10, 0}}}, std::nullopt, std::nullopt}},
        {"no cut", {}, {}, {{{{0, 0}, {10, 0}}}}},
    };
    for (const auto& c : cases) {
        const CurvePtr line = makeLine(0, 0, 10, 0);
        const std::vector<SegmentPtr> pieces = Segment(line).split(c.params, c.pts);
        EXPECT_EQ(pieceShapes(pieces), c.expected) << c.name;
        for (const SegmentPtr& piece : pieces)
            if (piece) {
                EXPECT_FALSE(piece->isSelected()) << c.name;
                EXPECT_EQ(piece->getNumberSdv(), 1) << c.name;
            }
    }
}

TEST(SegmentSplitTest, APieceThatIsTheWholeCurveKeepsTheCurveObject)
{
    const CurvePtr line = makeLine(0, 0, 10, 0);
    // The cut at 0 leaves the first piece null; the second covers the whole line and holds the
    // line object itself.
    const std::vector<SegmentPtr> pieces = Segment(line).split({0.0}, points({{0, 0}}));
    ASSERT_EQ(pieces.size(), 2u);
    ASSERT_NE(pieces[1], nullptr);
    EXPECT_EQ(pieces[1]->getCurve(), line);
}

// The polyline passes (1, 0) at a quarter and at three quarters of its
// length. The second pass is found on what is left after the first cut only
// when its estimate is restated relative to that rest.
TEST(SegmentSplitTest, LaterEstimatesAreRestatedOnTheRest)
{
    const Segment segment(makePolyline({{0, 0}, {2, 0}, {0, 0}}));
    const std::vector<SegmentPtr> pieces = segment.split({0.25, 0.75}, points({{1, 0}, {1, 0}}));
    const std::vector<Piece> expected{
        {{{0, 0}, {1, 0}}}, {{{1, 0}, {2, 0}, {1, 0}}}, {{{1, 0}, {0, 0}}}};
    EXPECT_EQ(pieceShapes(pieces), expected);
}

// Piece ends are moved in place onto the cut points, and with them the
// pieces' own curve end points.
TEST(SegmentSplitTest, PieceEndsSnapOntoTheCutPoints)
{
    const Segment segment(makeLine(0, 0, 10, 0));
    const std::vector<SegmentPtr> pieces = segment.split({0.4}, points({{4, 0.001}}));
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(xy(pieces[0]->getCurve()->getPntEnd()), XY(4, 0.001));
    EXPECT_EQ(xy(pieces[1]->getCurve()->getPntInit()), XY(4, 0.001));
    // The far ends keep their coordinates.
    EXPECT_EQ(xy(pieces[0]->getPntInit()), XY(0, 0));
    EXPECT_EQ(xy(pieces[1]->getPntEnd()), XY(10, 0));
}

} // namespace
