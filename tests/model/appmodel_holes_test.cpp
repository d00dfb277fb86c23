/*
 * Tests how creating a region from selected loops picks the outer loop and its holes, and how
 * holes then affect meshing, picking, fence selection, subdivision and deletion. The fixture adds
 * boxes and circles as selected segments, calls createPatch, and checks the patch's loops, their
 * orientation through the sign of their doubled area, its mesh loops and the selection left
 * behind. When a region is refused, a text snapshot of the model and grid taken before is compared
 * with one taken after, to show nothing changed. InclusionTest sets up a plate with a round hole
 * and a disk inside it, both bounded by one circle.
 */
#include "model/appmodel.h"

#include "compgeom/loopnesting.h"
#include "curves/circle.h"
#include "io/modelfile.h"
#include "model/appview.h"
#include "model/grid.h"
#include "support/holechecks.h"
#include "support/modelfixture.h"
#include "support/modelroundtrip.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// An axis-aligned rectangle given by two opposite corners; addBox runs counter-clockwise only when
// x0 < x1 and y0 < y1.
struct Box {
    double x0, y0, x1, y1;
};

class AppModelHolesTest : public ModelFixture {
  protected:
    // Four selected lines round the box, clockwise when asked.
    std::vector<SegmentPtr> addBox(const Box& b, bool clockwise = false)
    {
        // For {0, 0, 10, 10} this gives (0,0), (10,0), (10,10), (0,10), which is
        // counter-clockwise; reversing it gives clockwise.
        std::vector<Pnt2D> corners = {{b.x0, b.y0}, {b.x1, b.y0}, {b.x1, b.y1}, {b.x0, b.y1}};
        if (clockwise)
            std::reverse(corners.begin(), corners.end());
        std::vector<SegmentPtr> sides;
        for (std::size_t k = 0; k < 4; ++k) {
            const Pnt2D& a = corners[k];
            // The modulo closes the loop, so the fourth side runs from the last corner back to the
            // first.
            const Pnt2D& b2 = corners[(k + 1) % 4];
            sides.push_back(addCurve(makeLine(a.x, a.y, b2.x, b2.y)));
            // createPatch works on the selected segments, so every side is selected as it is made.
            sides.back()->setSelected(true);
        }
        return sides;
    }

    SegmentPtr addCircle(double cx, double cy, double r)
    {
        // The second point lies r to the right of the centre, which gives the circle radius r.
        const SegmentPtr circle = addCurve(std::make_shared<Circle>(pnt(cx, cy), pnt(cx + r, cy)));
        circle->setSelected(true);
        return circle;
    }

    // Comparing snapshots before and after a refused call shows the call left the model and grid
    // unchanged.
    std::string snapshot() const { return ModelFile::toText(model, grid); }

    static std::vector<std::vector<PntPtr>> holePolygons(const Patch& patch)
    {
        std::vector<std::vector<PntPtr>> polygons;
        for (const PatchLoop& hole : patch.getHoles())
            polygons.push_back(hole.pts);
        return polygons;
    }

    // The fill must cover the outer polygon minus every hole polygon, leaving the holes uncovered.
    static void expectFillLeavesTheHolesOpen(const Patch& patch)
    {
        EXPECT_TRUE(coversTheAreaBetweenTheLoops(patch.getPoints(), holePolygons(patch),
                                                 patch.getFillPoints(), patch.getTriangles()));
    }

    // A mesh made by hand from the fill triangles: the loops' polygons are
    // their mesh boundaries while no segment is subdivided and all are lines.
    static void meshByHand(Patch& patch)
    {
        std::vector<MeshElement> elements;
        for (const TriangleIndices& t : patch.getTriangles())
            elements.push_back({t[0], t[1], t[2]});
        // The elements take their indices straight from the fill triangles, so they index into the
        // fill points.
        patch.setMesh(patch.getFillPoints(), elements);
    }

    // Used only to build snapshots.
    Grid grid;
};

TEST_F(AppModelHolesTest, OuterLoopRunsCounterClockwiseAndHolesClockwiseWhicheverWayDrawn)
{
    // The loops are drawn in mixed directions on purpose: a circle, a clockwise outer box and a
    // counter-clockwise inner square, so createPatch must reorient them itself.
    const SegmentPtr round = addCircle(3, 3, 1);
    const std::vector<SegmentPtr> outer = addBox({0, 0, 10, 10}, true);
    const std::vector<SegmentPtr> square = addBox({6, 6, 8, 8});

    createPatch();

    // front() is only evaluated when the assertion fails, that is when there is a message to show.
    ASSERT_TRUE(messenger.messages.empty()) << messenger.messages.front();
    ASSERT_EQ(model.getPatches().size(), 1u);
    const Patch& patch = *model.getPatches()[0];
    EXPECT_GT(LoopNesting::signedArea2(patch.getPoints()), 0.0);
    EXPECT_EQ(std::set<SegmentPtr>(patch.getSegments().begin(), patch.getSegments().end()),
              std::set<SegmentPtr>(outer.begin(), outer.end()));
    ASSERT_EQ(patch.getHoles().size(), 2u);
    // The holes are expected in the order their segments were added, so the circle comes before
    // the square.
    EXPECT_EQ(patch.getHoles()[0].segments, std::vector<SegmentPtr>{round});
    EXPECT_EQ(std::set<SegmentPtr>(patch.getHoles()[1].segments.begin(),
                                   patch.getHoles()[1].segments.end()),
              std::set<SegmentPtr>(square.begin(), square.end()));
    for (const PatchLoop& hole : patch.getHoles())
        EXPECT_LT(LoopNesting::signedArea2(hole.pts), 0.0);
    // One entry per segment of each loop, the outer loop first: four box sides, the circle, then
    // the square's four sides.
    EXPECT_EQ(patch.getMeshLoops(), (MeshLoops{{1, 1, 1, 1}, {1}, {1, 1, 1, 1}}));
    EXPECT_EQ(patch.getMeshBdryLoops().size(), 3u);
    // 9 = 4 outer sides + 1 circle + 4 square sides; creating the region leaves every one of them
    // deselected.
    EXPECT_EQ(selectionFlags(model), std::vector<bool>(9, false));
    expectFillLeavesTheHolesOpen(patch);
    // An empty string means the model survived a round trip through its file.
    EXPECT_EQ(findRoundTripFault(model), "");
}

TEST_F(AppModelHolesTest, RefusalsNameTheFaultAndLeaveTheModelAsItWas)
{
    // Each case draws its boxes counter-clockwise and names the one message createPatch must give.
    const struct {
        const char* name;
        std::vector<Box> boxes;
        const char* message;
    } cases[] = {
        {"two loops apart",
         {{0, 0, 4, 4}, {5, 0, 9, 4}},
         "The selected segments form more than one outer loop."},
        {"a loop outside the outer one",
         {{0, 0, 10, 10}, {2, 2, 4, 4}, {11, 0, 12, 1}},
         "The selected segments form more than one outer loop."},
        {"a hole across the outer loop",
         {{0, 0, 10, 10}, {8, 4, 12, 6}},
         "A hole crosses or touches another loop of the region."},
        {"a hole touching the outer loop along a side",
         {{0, 0, 10, 10}, {0, 4, 2, 6}},
         "A hole crosses or touches another loop of the region."},
        {"holes touching along a side",
         {{0, 0, 10, 10}, {2, 2, 4, 4}, {4, 2, 6, 4}},
         "A hole crosses or touches another loop of the region."},
        {"holes touching at a corner",
         {{0, 0, 10, 10}, {2, 2, 4, 4}, {4, 4, 6, 6}},
         "A hole crosses or touches another loop of the region."},
        {"a hole in a hole",
         {{0, 0, 10, 10}, {2, 2, 8, 8}, {4, 4, 6, 6}},
         "A hole lies inside another hole."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty model and no messages, so it sees only its own segments
        // and refusal.
        model.replaceContent({}, {});
        messenger.messages.clear();
        for (const Box& box : c.boxes)
            addBox(box);
        const std::string before = snapshot();

        createPatch();

        // Exactly one message, and it carries the fixed prefix before the reason.
        ASSERT_EQ(messenger.messages.size(), 1u);
        EXPECT_EQ(messenger.messages[0], std::string("Cannot create patch:\n") + c.message);
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(model.getPatches().empty());
    }
}

TEST_F(AppModelHolesTest, AnOpenChainBesideALoopIsNoContinuousChain)
{
    addBox({0, 0, 10, 10});
    // A separate diagonal line inside the box, touching nothing, so the selection holds a loop and
    // an open chain.
    addCurve(makeLine(2, 2, 3, 3))->setSelected(true);
    const std::string before = snapshot();

    createPatch();

    EXPECT_EQ(messenger.messages,
              std::vector<std::string>{
                  "Cannot create patch:\nThe selected segments do not form a continuous chain."});
    EXPECT_EQ(snapshot(), before);
}

TEST_F(AppModelHolesTest, AMeshFillsTheRegionOnlyWithItsHolesLeftOpen)
{
    addBox({0, 0, 10, 10});
    // The hole is drawn clockwise.
    addBox({3, 3, 6, 7}, true);
    createPatch();
    ASSERT_EQ(model.getPatches().size(), 1u);
    Patch& patch = *model.getPatches()[0];
    meshByHand(patch);
    EXPECT_TRUE(isSoundMesh(patch));
    EXPECT_EQ(findRoundTripFault(model), "");

    // The outer polygon's own cut covers the hole too.
    std::vector<MeshElement> overTheHole;
    // Tessellating the outer polygon alone ignores the hole, so these triangles also cover it and
    // the check must fail.
    for (const TriangleIndices& t : Tesselation::tessellate(patch.getPoints()))
        overTheHole.push_back({t[0], t[1], t[2]});
    EXPECT_FALSE(
        checkMeshFillsLoops(patch.getFillPoints(), overTheHole, patch.getMeshBdryLoops()).status);
}

// A disk region inside the plate's round hole: the two share the circle.
class InclusionTest : public AppModelHolesTest {
  protected:
    // The first createPatch takes the box sides and the circle, giving the plate with a round
    // hole; the second takes the circle alone, giving the disk.
    void SetUp() override
    {
        plateSides = addBox({0, 0, 10, 10});
        circle = addCircle(5, 5, 2);
        createPatch();
        // createPatch leaves its segments deselected, so the circle has to be selected again for
        // the disk.
        circle->setSelected(true);
        createPatch();
        ASSERT_TRUE(messenger.messages.empty()) << messenger.messages.front();
        ASSERT_EQ(model.getPatches().size(), 2u);
        plate = model.getPatches()[0];
        disk = model.getPatches()[1];
    }

    std::vector<SegmentPtr> plateSides;
    SegmentPtr circle;
    PatchPtr plate;
    PatchPtr disk;
    // Gives the picking and fence selection calls used below.
    AppView view{&model, nullptr};
};

TEST_F(InclusionTest, AClickInTheHolePicksWhatIsInTheHoleOrNothing)
{
    const double tol = 0.01;
    // (5, 5) is the disk's centre, inside the plate's hole, so only the disk is picked.
    view.selectPick(5, 5, tol, false);
    EXPECT_TRUE(disk->isSelected());
    EXPECT_FALSE(plate->isSelected());

    // (1, 1) lies in the plate between its box and the circle.
    view.selectPick(1, 1, tol, false);
    EXPECT_TRUE(plate->isSelected());
    EXPECT_FALSE(disk->isSelected());

    disk->setSelected(true);
    plate->setSelected(false);
    deleteSelectedPatches();
    ASSERT_EQ(model.getPatches(), std::vector<PatchPtr>{plate});
    // (5.5, 4.5) is about 0.71 from the centre, inside the radius 2 hole, where nothing is left
    // once the disk is deleted.
    view.selectPick(5.5, 4.5, tol, false);
    EXPECT_FALSE(plate->isSelected());
    view.selectPick(9, 5, tol, false);
    EXPECT_TRUE(plate->isSelected());
}

TEST_F(InclusionTest, TheFenceTakesTheRegionWithAllItsLoops)
{
    // The fence spans 2.5 to 7.5 in x and y; it holds the circle, which spans 3 to 7, but none of
    // the box sides at 0 and 10.
    view.selectFence(2.5, 7.5, 2.5, 7.5, false);
    EXPECT_TRUE(disk->isSelected());
    EXPECT_FALSE(plate->isSelected());
    // Selecting the disk selects its boundary circle too, but not the plate's sides, even though
    // the circle also bounds the plate.
    EXPECT_TRUE(circle->isSelected());
    EXPECT_FALSE(plateSides[0]->isSelected());

    view.selectFence(-1, 11, -1, 11, false);
    EXPECT_TRUE(disk->isSelected() && plate->isSelected());
}

TEST_F(InclusionTest, TheSharedCurveBoundsBothRegions)
{
    meshByHand(*plate);
    meshByHand(*disk);
    // Subdividing the shared circle clears the meshes of both regions it bounds.
    subdivide({circle}, 8);
    EXPECT_TRUE(plate->getMesh().elements.empty());
    EXPECT_TRUE(disk->getMesh().elements.empty());

    circle->setSelected(true);
    // Deleting the circle removes both regions, and the box sides stay as plain segments.
    deleteSelectedSegments();
    EXPECT_TRUE(model.getPatches().empty());
    EXPECT_EQ(model.getSegments(), plateSides);
}

// Needs the Delaunay generator to mesh between several loops; skipped while
// it refuses them.
TEST_F(InclusionTest, DelaunayMeshesThePlateBetweenItsLoops)
{
    subdivide(plateSides, 4);
    subdivide({circle}, 16);
    meshPatch.setMeshGenerator(MeshGenerator::DELAUNAY_TRIANGULATION);
    // setLoops returns false when the generator refuses these loops, and the test then skips
    // instead of failing.
    if (!meshPatch.setLoops(plate->getMeshLoops()))
        GTEST_SKIP() << "the Delaunay generator does not mesh between several loops";
    mesh({plate, disk}, MeshGenerator::DELAUNAY_TRIANGULATION);
    ASSERT_TRUE(messenger.messages.empty()) << messenger.messages.front();

    const PatchMesh& plateMesh = plate->getMesh();
    // Sum of the doubled signed areas of the plate's elements.
    double area2 = 0.0;
    for (const MeshElement& e : plateMesh.elements) {
        std::vector<PntPtr> corners;
        for (int c : e)
            corners.push_back(plateMesh.points[static_cast<std::size_t>(c)]);
        area2 += LoopNesting::signedArea2(corners);
        const Pnt2D centroid = (*corners[0] + *corners[1] + *corners[2]) / 3.0;
        // Index 1 is the hole's loop, since the outer loop comes first; no element's centroid may
        // lie inside the hole.
        EXPECT_NE(LoopNesting::sideOf(centroid, plate->getMeshBdryLoops()[1]),
                  LoopNesting::Side::INSIDE);
    }
    // The outer loop adds a positive doubled area (200 for the 10 by 10 box) and the clockwise
    // hole a negative one, so the sum is twice the area between them.
    double expected2 = 0.0;
    for (const std::vector<PntPtr>& loop : plate->getMeshBdryLoops())
        expected2 += LoopNesting::signedArea2(loop);
    // The tolerance is relative to the expected total.
    EXPECT_NEAR(area2, expected2, 1e-9 * expected2);
    // find compares pointers, so the plate's mesh must hold the circle's very subdivision point
    // objects, not copies of them.
    for (const PntPtr& p : circle->getSdvPoints())
        EXPECT_NE(std::find(plateMesh.points.begin(), plateMesh.points.end(), p),
                  plateMesh.points.end());
    EXPECT_EQ(findRoundTripFault(model), "");
}

// A hole close to a round outer loop: four chords of the circle cut through
// it, and the region is refused until the circle is subdivided finely enough
// for its polygon to pass outside the hole.
TEST_F(AppModelHolesTest, MeshingRefusesAnOuterLoopWhoseChordsCrossAHole)
{
    const SegmentPtr round = addCircle(5, 5, 5);
    // A hole 0.2 inside the circle's rightmost point (10, 5); its nearest corner, (9.8, 5.4), is
    // about 0.18 inside the circle.
    addBox({9.0, 4.6, 9.8, 5.4});
    createPatch();
    ASSERT_EQ(model.getPatches().size(), 1u);
    const PatchPtr plate = model.getPatches()[0];
    ASSERT_EQ(plate->getHoles().size(), 1u);

    // With 4 divisions a chord can run up to 5(1 − cos 45°), about 1.46, inside the circle, well
    // past the hole.
    subdivide({round}, 4);
    mesh({plate}, MeshGenerator::DELAUNAY_TRIANGULATION);
    EXPECT_EQ(messenger.messages,
              std::vector<std::string>{"Cannot mesh region:\nIts subdivided boundary crosses "
                                       "itself. Subdivide its curves more finely."});
    // The refused region keeps no mesh.
    EXPECT_TRUE(plate->getMesh().elements.empty());

    messenger.messages.clear();
    // With 64 divisions a chord runs at most 5(1 − cos(π/64)), about 0.006, inside the circle, so
    // the polygon passes outside the hole.
    subdivide({round}, 64);
    mesh({plate}, MeshGenerator::DELAUNAY_TRIANGULATION);
    EXPECT_TRUE(messenger.messages.empty());
    EXPECT_FALSE(plate->getMesh().elements.empty());
    EXPECT_TRUE(isSoundMesh(*plate));
}

} // namespace
