/*
 * Tests inserting a single curve, which is cut into pieces where it meets itself or refused when
 * non-finite or point-like, and intersecting two selected segments, which cuts both where they
 * cross. The intersect tests cover snapping ends that lie within the current tolerance of the
 * other segment, overlaps, the order of the cuts, regions that lose a segment, and refusal unless
 * exactly two segments are selected. Results are checked through the pieces' polylines in model
 * order, their curve objects, the selection flags and a round trip through the model file.
 * Table-driven tests build a fresh AppModel for each case so that cases do not share segments.
 */
#include "model/appmodel.h"

#include "compgeom/compgeom.h"
#include "curves/circle.h"
#include "curves/cubicbezier.h"
#include "curves/quadbezier.h"
#include "support/modelfixture.h"
#include "support/modelroundtrip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using Polylines = std::vector<std::vector<XY>>;

using AppModelInsertTest = ModelFixture;

TEST_F(AppModelInsertTest, CurvesAreCutWhereTheyMeetThemselves)
{
    // When keepsCurve is set, the model must end with one segment holding the very curve object
    // that was inserted.
    const struct {
        const char* name;
        std::function<CurvePtr()> curve;
        Polylines expected;
        bool keepsCurve;
    } cases[] = {
        {"line", [] { return makeLine(0, 0, 4, 2); }, {{{0, 0}, {4, 2}}}, true},
        {"closed square",
         [] {
             return makePolyline({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
         },
         {{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}},
         true},
        {"turning back over itself",
         [] {
             // The path doubles back over (1,0) to (2,0); that stretch appears once, split at
             // (1,0).
             return makePolyline({{0, 0}, {2, 0}, {1, 0}});
         },
         {{{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}},
         false},
        {"crossing itself",
         [] {
             // The first and last legs cross at (5, 5), so the middle piece is a closed loop that
             // starts and ends there.
             return makePolyline({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
         },
         {{{0, 0}, {5, 5}}, {{5, 5}, {10, 10}, {10, 0}, {5, 5}}, {{5, 5}, {0, 10}}},
         false},
        // Shorter than DIST_TOL and straight within the search's tolerance:
        // its ends are paired, but refine onto one place, which is no crossing.
        {"short and nearly straight",
         [] {
             return makePolyline({{0.66274509803921555, -2.9019607843137258},
                                  {0.6628515565968045, -2.9018682116549526},
                                  {0.66295801515439345, -2.9017756389961797}});
         },
         {{{0.66274509803921555, -2.9019607843137258},
           {0.6628515565968045, -2.9018682116549526},
           {0.66295801515439345, -2.9017756389961797}}},
         true},
    };
    for (const auto& c : cases) {
        // A fresh model per case, so segments from earlier cases do not take part in the cut.
        model = AppModel(&messenger, &meshSegment, &meshPatch);
        const CurvePtr curve = c.curve();
        // The tolerance passed in becomes the model's current tolerance.
        insertCurve(curve, 0.3);
        EXPECT_EQ(model.getCurrTol(), 0.3) << c.name;
        EXPECT_EQ(segmentPolylines(model), c.expected) << c.name;
        if (c.keepsCurve) {
            ASSERT_EQ(model.getSegments().size(), 1u) << c.name;
            EXPECT_EQ(model.getSegments()[0]->getCurve(), curve) << c.name;
        }
        // Inserted pieces are left deselected.
        for (const SegmentPtr& segment : model.getSegments())
            EXPECT_FALSE(segment->isSelected()) << c.name;
    }
}

// A circle's polyline starts and ends at the very same point object.
TEST_F(AppModelInsertTest, ACircleStaysOneSegmentWithItsOwnCurve)
{
    // Centred at the origin and passing through (2, 0).
    const CurvePtr circle = collectCurve<Circle>({{0, 0}, {2, 0}});
    insertCurve(circle, 0.0);
    ASSERT_EQ(model.getSegments().size(), 1u);
    EXPECT_EQ(model.getSegments()[0]->getCurve(), circle);
    // The circle's start stays at (2, 0).
    EXPECT_NEAR(circle->getPntInit()->x, 2.0, Curve::COORD_TOL);
    EXPECT_NEAR(circle->getPntInit()->y, 0.0, Curve::COORD_TOL);
}

// The loop of this cubic curve crosses itself at (5, 30 / 7).
TEST_F(AppModelInsertTest, ACubicLoopIsCutAtItsCrossing)
{
    insertCurve(collectCurve<CubicBezier>({{0, 0}, {10, 0}, {15, 10}, {-5, 10}}), 0.0);

    const std::vector<SegmentPtr>& pieces = model.getSegments();
    // Three pieces: the run into the loop, the loop itself, and the run out of it.
    ASSERT_EQ(pieces.size(), 3u);
    // The two inner ends of each of these pieces must all sit at the crossing.
    for (const PntPtr& end : {pieces[0]->getPntEnd(), pieces[1]->getPntInit(),
                              pieces[1]->getPntEnd(), pieces[2]->getPntInit()}) {
        EXPECT_NEAR(end->x, 5.0, Curve::COORD_TOL);
        EXPECT_NEAR(end->y, 30.0 / 7.0, Curve::COORD_TOL);
    }
}

// A curve with a non-finite coordinate or length, or whose points all lie at
// one place, is refused and leaves the model as it was.
TEST_F(AppModelInsertTest, RefusesNonFiniteAndPointLikeCurves)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        std::function<CurvePtr()> curve;
        bool accepted;
    } cases[] = {
        {"line at infinity", [&] { return makeLine(inf, inf, inf, inf); }, false},
        {"line to infinity", [&] { return makeLine(0, 0, inf, 1); }, false},
        {"line with NaN", [&] { return makeLine(0, 0, 1, nan); }, false},
        {"polyline with NaN",
         [&] {
             return makePolyline({{0, 0}, {1, 0}, {nan, nan}});
         },
         false},
        {"Bezier with an infinite control point",
         [&] {
             return collectCurve<QuadBezier>({{0, 0}, {4, 0}, {2, inf}});
         },
         false},
        {"line of overflowing length", [] { return makeLine(-1e200, 0, 1e200, 0); }, false},
        {"circle of radius 0",
         [] {
             return collectCurve<Circle>({{3, 4}, {3, 4}});
         },
         false},
        {"circle whose radius underflows",
         [] {
             return collectCurve<Circle>({{0, 0}, {0, -1.24e-175}});
         },
         false},
        {"line of length 0", [] { return makeLine(3, 4, 3, 4); }, false},
        {"polyline at one place",
         [] {
             return makePolyline({{3, 4}, {3, 4}, {3, 4}});
         },
         false},
        {"line within ABSTOL", [] { return makeLine(0, 0, 0.9 * CompGeom::ABSTOL, 0); }, false},
        {"circle within ABSTOL",
         [] {
             return collectCurve<Circle>({{0, 0}, {0, 0.4 * CompGeom::ABSTOL}});
         },
         false},
        {"line just beyond ABSTOL", [] { return makeLine(0, 0, 2 * CompGeom::ABSTOL, 0); }, true},
        {"small circle",
         [] {
             return collectCurve<Circle>({{0, 0}, {0, 1e-5}});
         },
         true},
    };
    for (const auto& c : cases) {
        model = AppModel(&messenger, &meshSegment, &meshPatch);
        // A segment already in place, which must stay first and alone whenever the new curve is
        // refused.
        const SegmentPtr earlier = addCurve(makeLine(20, 0, 20, 5));

        // insertCurve reports whether the curve was taken.
        EXPECT_EQ(insertCurve(c.curve(), 0.3), c.accepted) << c.name;

        // None of these curves meets itself, so an accepted one adds exactly one segment.
        EXPECT_EQ(model.getSegments().size(), c.accepted ? 2u : 1u) << c.name;
        EXPECT_EQ(model.getSegments()[0], earlier) << c.name;
    }
}

TEST_F(AppModelInsertTest, NewSegmentsAreAppended)
{
    const SegmentPtr first = addCurve(makeLine(20, 0, 20, 5));
    // This polyline crosses itself at (5, 5) into three pieces, which follow the earlier segment:
    // 1 + 3 = 4.
    insertCurve(makePolyline({{0, 0}, {10, 10}, {10, 0}, {0, 10}}), 0.0);
    ASSERT_EQ(model.getSegments().size(), 4u);
    EXPECT_EQ(model.getSegments()[0], first);
}

class AppModelIntersectTest : public ModelFixture {
  protected:
    // Adds the curves and selects them.
    void addSelected(std::initializer_list<CurvePtr> curves)
    {
        for (const CurvePtr& curve : curves)
            addCurve(curve)->setSelected(true);
    }

    // The curve type of each segment in model order, to check how the two curves' pieces
    // interleave.
    std::vector<CurveType> segmentKinds() const
    {
        std::vector<CurveType> kinds;
        for (const SegmentPtr& segment : model.getSegments())
            kinds.push_back(segment->getCurve()->getType());
        return kinds;
    }
};

TEST_F(AppModelIntersectTest, CrossingLinesGiveFourPiecesAlternatingAAndB)
{
    // An unselected segment far from the others, which must keep its place and shape.
    const SegmentPtr other = addCurve(makeLine(20, 0, 20, 5));
    addSelected({makeLine(0, 0, 10, 0), makeLine(5, -5, 5, 5)});

    intersect();

    // The two cut curves' pieces alternate, A's first, each in its own order from start to end.
    EXPECT_EQ(segmentPolylines(model), (Polylines{{{20, 0}, {20, 5}},
                                                  {{0, 0}, {5, 0}},
                                                  {{5, -5}, {5, 0}},
                                                  {{5, 0}, {10, 0}},
                                                  {{5, 0}, {5, 5}}}));
    EXPECT_EQ(model.getSegments()[0], other);
    // The crossing cut clears the selection of all five segments.
    EXPECT_EQ(selectionFlags(model), std::vector<bool>(5, false));
    EXPECT_TRUE(messenger.messages.empty());
}

TEST_F(AppModelIntersectTest, NearlyTouchingEndSnapsOntoTheOtherSegment)
{
    // B starts 0.05 above A, within the 0.1 tolerance set below, so its start snaps onto A at (5,
    // 0).
    const CurvePtr lineB = makeLine(5, 0.05, 5, 10);
    const PntPtr startB = lineB->getPntInit();
    addSelected({makeLine(0, 0, 10, 0), lineB});
    model.setCurrTol(0.1);

    intersect();

    EXPECT_EQ(segmentPolylines(model),
              (Polylines{{{0, 0}, {5, 0}}, {{5, 0}, {10, 0}}, {{5, 0}, {5, 10}}}));
    // B keeps its own curve object, and its start point object is moved, not replaced.
    EXPECT_EQ(model.getSegments()[2]->getCurve(), lineB);
    EXPECT_EQ(lineB->getPntInit(), startB);
    EXPECT_EQ(xy(startB), XY(5, 0));
}

TEST_F(AppModelIntersectTest, ASnappedBezierStartMovesTheCurveItself)
{
    // A Bezier curve's polyline starts with a copy of the curve's start point:
    // the snap must move the curve too, not only what its polyline shows.
    const CurvePtr arch = collectCurve<QuadBezier>({{5, 0.05}, {9, 4}, {5, 4}});
    addSelected({makeLine(0, 0, 10, 0), arch});
    model.setCurrTol(0.1);

    intersect();

    const std::vector<SegmentPtr>& pieces = model.getSegments();
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[2]->getCurve(), arch);
    // The curve's own start point has moved, not just its polyline.
    EXPECT_EQ(xy(arch->getPntInit()), XY(5, 0));
    EXPECT_EQ(xy(pieces[2]->getPolylinePts().front()), XY(5, 0));
    // A is cut at the snapped point too.
    EXPECT_EQ(xy(pieces[0]->getPntEnd()), XY(5, 0));
}

// A curve shorter than the tolerance, both of whose ends lie nearest to one
// place of the other segment, snaps only its first end there: snapping both
// would fold it into a point, which the model file refuses.
TEST_F(AppModelIntersectTest, AShortCurveAcrossTheOtherSnapsOneEndOnly)
{
    // Each curve runs up from 1 to 2 above A; both ends lie nearest to (5, 0), at distances 1 and
    // 2, both within the tolerance of 3.
    const struct {
        const char* name;
        CurvePtr curve;
        Polylines expected;
    } cases[] = {
        {"line", makeLine(5, 1, 5, 2), {{{0, 0}, {5, 0}}, {{5, 0}, {10, 0}}, {{5, 0}, {5, 2}}}},
        {"polyline",
         makePolyline({{5, 1}, {5, 1.5}, {5, 2}}),
         {{{0, 0}, {5, 0}}, {{5, 0}, {10, 0}}, {{5, 0}, {5, 1.5}, {5, 2}}}},
    };
    for (const auto& c : cases) {
        model = AppModel(&messenger, &meshSegment, &meshPatch);
        addSelected({makeLine(0, 0, 10, 0), c.curve});
        model.setCurrTol(3.0);

        intersect();

        EXPECT_EQ(segmentPolylines(model), c.expected) << c.name;
        EXPECT_EQ(findRoundTripFault(model), "") << c.name;
    }
}

TEST_F(AppModelIntersectTest, EndBeyondTheToleranceStaysWhereItIs)
{
    // The gap of 0.05 is larger than the tolerance of 0.04, so there is no snap and no crossing.
    addSelected({makeLine(0, 0, 10, 0), makeLine(5, 0.05, 5, 10)});
    model.setCurrTol(0.04);

    intersect();

    EXPECT_EQ(segmentPolylines(model), (Polylines{{{0, 0}, {10, 0}}, {{5, 0.05}, {5, 10}}}));
    // Since nothing was cut, both segments stay selected.
    EXPECT_EQ(selectionFlags(model), (std::vector<bool>{true, true}));
}

TEST_F(AppModelIntersectTest, CurvesAreCutAtTheirExactCrossings)
{
    // For the arch from (0,0) to (10,0) with control (5,10), x = 10t and y = 20t(1 − t), so y = 2
    // gives t² − t + 0.1 = 0, that is t = (5 ± √15) / 10 and x = 5 ± √15.
    const CurvePtr arch = collectCurve<QuadBezier>({{0, 0}, {10, 0}, {5, 10}});
    addSelected({arch, makeLine(0, 2, 10, 2)});

    intersect();

    // Two cuts give three pieces of each curve, interleaved arch, line, arch, line.
    EXPECT_EQ(segmentKinds(),
              (std::vector<CurveType>{CurveType::QUADBEZIER, CurveType::LINE, CurveType::QUADBEZIER,
                                      CurveType::LINE, CurveType::QUADBEZIER, CurveType::LINE}));
    const std::vector<SegmentPtr>& pieces = model.getSegments();
    const double root = std::sqrt(15.0);
    const XY cuts[] = {{5 - root, 2}, {5 + root, 2}};
    for (int k = 0; k < 2; ++k) {
        // A's piece k ends at the cut, and so do B's piece k and the start of
        // both pieces k + 1.
        for (const PntPtr& end :
             {pieces[2 * k]->getPntEnd(), pieces[2 * k + 1]->getPntEnd(),
              pieces[2 * k + 2]->getPntInit(), pieces[2 * k + 3]->getPntInit()}) {
            EXPECT_NEAR(end->x, cuts[k].first, Curve::COORD_TOL);
            EXPECT_NEAR(end->y, cuts[k].second, Curve::COORD_TOL);
        }
    }
    // The exact cut lies where the arch's parameter is (5 -+ sqrt 15) / 10.
    const PntPtr onArch = arch->evalPoint((5 - root) / 10);
    // The cut point must agree with the arch evaluated at its exact parameter, not just lie on the
    // line y = 2.
    EXPECT_NEAR(pieces[0]->getPntEnd()->x, onArch->x, Curve::COORD_TOL);
}

TEST_F(AppModelIntersectTest, AnOverlapSurvivesOnceAsBsPiece)
{
    // The two lines overlap from (5, 0) to (10, 0).
    addSelected({makeLine(0, 0, 10, 0), makeLine(5, 0, 15, 0)});

    intersect();

    // The shared stretch comes out as one piece, not two.
    EXPECT_EQ(segmentPolylines(model),
              (Polylines{{{0, 0}, {5, 0}}, {{5, 0}, {10, 0}}, {{10, 0}, {15, 0}}}));
}

// B meets A at x = 5, then 2, then 8: neither A's order nor its reverse.
TEST_F(AppModelIntersectTest, CutsOfBAreTakenInBsOwnOrder)
{
    // B runs down through A at (5, 0), left under it, up through (2, 0), across above, and down
    // through (8, 0).
    addSelected(
        {makeLine(0, 0, 10, 0), makePolyline({{5, 1}, {5, -1}, {2, -1}, {2, 2}, {8, 2}, {8, -1}})});

    intersect();

    // A's four pieces go left to right, while B's four pieces follow B's path, cut at 5, then 2,
    // then 8.
    EXPECT_EQ(segmentPolylines(model), (Polylines{{{0, 0}, {2, 0}},
                                                  {{5, 1}, {5, 0}},
                                                  {{2, 0}, {5, 0}},
                                                  {{5, 0}, {5, -1}, {2, -1}, {2, 0}},
                                                  {{5, 0}, {8, 0}},
                                                  {{2, 0}, {2, 2}, {8, 2}, {8, 0}},
                                                  {{8, 0}, {10, 0}},
                                                  {{8, 0}, {8, -1}}}));
}

TEST_F(AppModelIntersectTest, IntersectingASegmentOfAPatchDropsThePatch)
{
    const std::vector<SegmentPtr> square{
        addCurve(makeLine(0, 0, 4, 0)), addCurve(makeLine(4, 0, 4, 4)),
        addCurve(makeLine(4, 4, 0, 4)), addCurve(makeLine(0, 4, 0, 0))};
    for (const SegmentPtr& side : square)
        side->setSelected(true);
    // The four sides form a square region, leaving the sides deselected.
    createPatch();
    const PatchPtr patch = model.getPatches().back();
    // A one-element mesh, to show that intersecting clears it.
    patch->setMesh(patch->getPoints(), {{0, 1, 2}});
    // Selected again after createPatch, to pair it with the crossing line.
    square[0]->setSelected(true);
    // The vertical line at x = 2 crosses the bottom side at (2, 0).
    addSelected({makeLine(2, -1, 2, 1)});

    intersect();

    EXPECT_TRUE(model.getPatches().empty());
    EXPECT_TRUE(patch->getMesh().points.empty());
    // 7 = the three untouched sides + two pieces of the bottom side + two pieces of the crossing
    // line.
    EXPECT_EQ(model.getSegments().size(), 7u);
}

TEST_F(AppModelIntersectTest, OtherThanTwoSelectedIsRefusedAndChangesNothing)
{
    addCurve(makeLine(0, 0, 10, 0));
    addCurve(makeLine(5, -5, 5, 5));
    addCurve(makeLine(2, -5, 2, 5));
    // One, three and then no selected segments.
    for (const std::vector<bool>& selection :
         {std::vector<bool>{false, true, false}, std::vector<bool>{true, true, true},
          std::vector<bool>{false, false, false}}) {
        messenger.messages.clear();
        for (size_t i = 0; i < selection.size(); ++i)
            model.getSegments()[i]->setSelected(selection[i]);
        const Polylines before = segmentPolylines(model);

        intersect();

        EXPECT_EQ(messenger.messages,
                  std::vector<std::string>{"You need to select exactly two segments to intersect"});
        EXPECT_EQ(segmentPolylines(model), before);
        // The refusal leaves the selection exactly as it was.
        EXPECT_EQ(selectionFlags(model), selection);
    }
}

} // namespace

// The line runs from a point of the circle to a point within DIST_TOL of the
// circle's start, its seam. However the end snapping settles there, the
// circle's pieces must go round it exactly once, each a true arc, and the
// line's pieces must cover the line once.
TEST_F(AppModelIntersectTest, PiecesOfACircleCutNearItsSeamCoverItOnce)
{
    const Pnt2D centre(-19.712, -10);
    const Pnt2D seam(-10, -10);
    const Pnt2D lineStart(-14.316301896913632, -18.075232874682328);
    // The radius is 9.712, so the circumference is about 61.02.
    const double circumference = 2.0 * M_PI * (seam.x - centre.x);
    const struct {
        const char* name;
        Pnt2D lineEnd;
        double tol;
        bool lineFirst;
    } cases[] = {
        {"end near the seam", {-10.0008, -10}, 0.3, false},
        {"end near the seam, line first", {-10.0008, -10}, 0.3, true},
        {"end on the seam", {-10, -10}, 0.3, false},
        {"end near the seam, no snapping", {-10.0008, -10}, 0.0, false},
        {"end just inside the circle", {-10.0005, -9.9995}, 0.3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh model for each case.
        model = AppModel(&messenger, nullptr, nullptr);
        // The circle's start, and so its seam, is the given point (−10, −10).
        const CurvePtr circle = collectCurve<Circle>({centre, seam});
        const CurvePtr line = makeLine(lineStart.x, lineStart.y, c.lineEnd.x, c.lineEnd.y);
        // Measured before intersect, since snapping may move the line's end; 1e-3 below allows for
        // the 0.0008 gap to the seam.
        const double lineLength = line->length();
        // Either order of selection must give the same coverage.
        if (c.lineFirst)
            addSelected({line, circle});
        else
            addSelected({circle, line});
        model.setCurrTol(c.tol);

        intersect();

        double arcs = 0.0;
        double lines = 0.0;
        // Lengths are summed by kind: line pieces must add up to the line and all other pieces to
        // the circle.
        for (const SegmentPtr& piece : model.getSegments()) {
            const double length = piece->length();
            if (piece->getCurve()->getType() == CurveType::LINE) {
                lines += length;
            } else {
                // No arc piece may shrink to a sliver near the seam.
                EXPECT_GT(length, 1.0);
                arcs += length;
            }
        }
        EXPECT_NEAR(arcs, circumference, 1e-6);
        EXPECT_NEAR(lines, lineLength, 1e-3);
    }
}
