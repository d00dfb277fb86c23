/*
 * Drives the model's subdivision and meshing commands through the fixture. Regions are made from
 * selected curves with createPatch, boundary segments are given parts with subdivide, and patches
 * are meshed with a generator code through mesh. Each case then reads back selection, subdivision
 * counts and points, mesh sizes, isSoundMesh and the messages collected by messenger. A refusal is
 * checked as its exact message string, one per refused command, and by what it leaves untouched.
 * The fixture's model, messenger and parameter holders are shared state, so a case that builds
 * several regions in turn resets the model and clears the messages between them.
 */
#include "model/appmodel.h"
#include "curves/circlearc.h"
#include "support/modelfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

// The model's subdivision and meshing commands, on regions drawn as closed
// chains of lines.
class MeshCommands : public ModelFixture {
  public:
    // A closed chain of lines through the corners, made a patch.
    PatchPtr addRegion(std::initializer_list<Pnt2D> corners)
    {
        // The corners are copied so they can be indexed. The side from corner i runs to corner i +
        // 1, and the modulo closes the chain, so corners a, b, c, d give sides ab, bc, cd, da in
        // that order.
        const std::vector<Pnt2D> pts(corners);
        std::vector<SegmentPtr> sides;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const Pnt2D& to = pts[(i + 1) % pts.size()];
            sides.push_back(addCurve(makeLine(pts[i].x, pts[i].y, to.x, to.y)));
        }
        // The sides are selected just before createPatch, which makes the patch from the selected
        // curves.
        for (const SegmentPtr& side : sides)
            side->setSelected(true);
        createPatch();
        // An empty message list is the sign that the region was accepted. A refusal is recorded as
        // a failed expectation but does not stop the case.
        EXPECT_TRUE(messenger.messages.empty());
        // The newly made patch is taken to be the last one in the model's list.
        return model.getPatches().back();
    }

    // The region between the upper half of the circle of radius 3 about the
    // origin and a flatter arc through the same ends, both from (3, 0) to
    // (-3, 0), subdivided into the given numbers of parts.
    PatchPtr addCrescent(int outerParts, int innerParts)
    {
        // Each arc's points are its centre, then its two ends. The inner arc is centred at (0, -2)
        // with radius √13 ≈ 3.61, so its top is near (0, 1.61), below the outer top at (0, 3).
        const SegmentPtr outer = addCurve(collectCurve<CircleArc>({{0, 0}, {3, 0}, {-3, 0}}));
        const SegmentPtr inner = addCurve(collectCurve<CircleArc>({{0, -2}, {3, 0}, {-3, 0}}));
        // Subdividing comes before selecting because subdivide leaves its segments deselected;
        // selecting first would be undone before createPatch.
        subdivide({outer}, outerParts);
        subdivide({inner}, innerParts);
        outer->setSelected(true);
        inner->setSelected(true);
        createPatch();
        EXPECT_TRUE(messenger.messages.empty());
        return model.getPatches().back();
    }

    // A square of side `size` with its lower left corner at (x0, 0), its corners counter-clockwise
    // starting with the bottom side.
    PatchPtr addSquare(double x0, double size)
    {
        return addRegion({{x0, 0}, {x0 + size, 0}, {x0 + size, size}, {x0, size}});
    }
};

TEST_F(MeshCommands, SubdividesTheSelectedSegmentsAndDeselectsThem)
{
    // Three parallel lines of length 12. Only the second is subdivided first, so the later call
    // must leave its 2 parts alone.
    const SegmentPtr first = addCurve(makeLine(0, 0, 12, 0));
    const SegmentPtr second = addCurve(makeLine(0, 5, 12, 5));
    const SegmentPtr third = addCurve(makeLine(0, 9, 12, 9));
    subdivide({second}, 2);

    // 4 parts of 12 give interior points at x = 3, 6 and 9, so the middle one is at 6.
    subdivide({first, third}, 4);

    for (const SegmentPtr& segment : {first, third}) {
        EXPECT_FALSE(segment->isSelected());
        EXPECT_EQ(segment->getNumberSdv(), 4);
        // ASSERT rather than EXPECT, so a short point list ends the case before index 1 is read.
        ASSERT_EQ(segment->getSdvPoints().size(), 3u);
        EXPECT_EQ(segment->getSdvPoints()[1]->x, 6.0);
    }
    EXPECT_EQ(second->getNumberSdv(), 2);
    EXPECT_TRUE(messenger.messages.empty());
}

TEST_F(MeshCommands, SubdividingIntoOnePartClearsTheSubdivision)
{
    const SegmentPtr segment = addCurve(makeLine(0, 0, 12, 0));
    subdivide({segment}, 4);

    // One part means no interior points, so the 3 earlier points are dropped, not kept.
    subdivide({segment}, 1);

    EXPECT_EQ(segment->getNumberSdv(), 1);
    EXPECT_TRUE(segment->getSdvPoints().empty());
}

TEST_F(MeshCommands, SubdividingABoundaryEmptiesThatPatchMeshOnly)
{
    // Two squares apart from each other. Each one, meshed bilinearly with unsubdivided sides, gets
    // a single element.
    const PatchPtr left = addSquare(0, 2);
    const PatchPtr right = addSquare(5, 2);
    mesh({left, right}, MeshGenerator::TRANSFIN_BILINEAR);
    ASSERT_FALSE(left->getMesh().elements.empty());

    subdivide({left->getSegments()[0]}, 3);

    // The patch itself survives. Only its mesh points and elements are emptied, and the right
    // square keeps its single element.
    EXPECT_EQ(model.getPatches().size(), 2u);
    EXPECT_TRUE(left->getMesh().points.empty());
    EXPECT_TRUE(left->getMesh().elements.empty());
    EXPECT_EQ(right->getMesh().elements.size(), 1u);
}

TEST_F(MeshCommands, BilinearMeshOfOppositeSidesWithEqualCounts)
{
    // A 3 by 2 rectangle. In the order addRegion made them, sides 0 and 2 are bottom and top, and
    // sides 1 and 3 are right and left.
    const PatchPtr patch = addRegion({{0, 0}, {3, 0}, {3, 2}, {0, 2}});
    const std::vector<SegmentPtr>& sides = patch->getSegments();
    // Opposite sides get equal counts, as bilinear mapping needs. 3 parts across and 2 up give a
    // grid of (3 + 1) × (2 + 1) = 12 nodes and 3 × 2 = 6 elements.
    subdivide({sides[0], sides[2]}, 3);
    subdivide({sides[1], sides[3]}, 2);

    mesh({patch}, MeshGenerator::TRANSFIN_BILINEAR);

    // An accepted mesh deselects its patch.
    EXPECT_FALSE(patch->isSelected());
    const PatchMesh result = patch->getMesh();
    EXPECT_EQ(result.points.size(), 12u);
    EXPECT_EQ(result.elements.size(), 6u);
    EXPECT_TRUE(isSoundMesh(*patch));
}

TEST_F(MeshCommands, TrilinearMeshOfThreeEqualSides)
{
    // A triangle whose three sides all get 4 parts, the equal counts that trilinear mapping needs.
    const PatchPtr patch = addRegion({{0, 0}, {4, 0}, {1, 3}});
    subdivide(patch->getSegments(), 4);

    mesh({patch}, MeshGenerator::TRANSFIN_TRILINEAR);

    const PatchMesh result = patch->getMesh();
    EXPECT_EQ(result.elements.size(), 16u);
    EXPECT_TRUE(isSoundMesh(*patch));
}

TEST_F(MeshCommands, DelaunayMeshesARegionWithoutSubdivision)
{
    // A five-cornered region meshed with no subdivision at all.
    const PatchPtr patch = addRegion({{0, 0}, {4, 0}, {5, 3}, {2, 5}, {-1, 3}});

    mesh({patch}, MeshGenerator::DELAUNAY_TRIANGULATION);

    const PatchMesh result = patch->getMesh();
    EXPECT_FALSE(result.elements.empty());
    EXPECT_TRUE(isSoundMesh(*patch));
}

// The L drawn as one closed polyline: subdivided and meshed, every corner is
// a mesh node and the elements cover the region's area of 39 whole.
TEST_F(MeshCommands, EveryMeshOfAPolylineRegionHoldsItsCorners)
{
    // The L's area is 8 × 3 for its foot plus 3 × 5 for its upright: 24 + 15 = 39.
    const std::vector<Pnt2D> corners = {{1, 1}, {9, 1}, {9, 4}, {4, 4}, {4, 9}, {1, 9}};
    std::vector<Pnt2D> closed = corners;
    // The first point is repeated at the end, so the one polyline closes the region on its own.
    closed.push_back(corners.front());
    const SegmentPtr outline = addCurve(makePolyline(closed));
    subdivide({outline}, 20);
    EXPECT_EQ(outline->getNumberSdv(), 20);
    outline->setSelected(true);
    createPatch();
    const PatchPtr patch = model.getPatches().back();

    // The three generators run in turn on the same patch, each new mesh taking the place of the
    // one before.
    for (int generator : {MeshGenerator::DELAUNAY_TRIANGULATION, MeshGenerator::QUALITY_TRIANGLES,
                          MeshGenerator::QUADRILATERALS}) {
        SCOPED_TRACE(generator);
        mesh({patch}, generator);
        const PatchMesh& result = patch->getMesh();
        ASSERT_FALSE(result.elements.empty());
        // Each corner must equal a mesh point exactly, with no tolerance.
        for (const Pnt2D& corner : corners)
            EXPECT_TRUE(std::any_of(result.points.begin(), result.points.end(),
                                    [&](const PntPtr& p) { return *p == corner; }))
                << corner.x << ", " << corner.y;
        // Shoelace sum. For each element, the cross products of consecutive corners, wrapping from
        // the last back to the first, add up to twice its signed area. Counter-clockwise elements
        // that tile the L without overlap therefore sum to 2 × 39.
        double area = 0.0;
        for (const MeshElement& element : result.elements)
            for (std::size_t i = 0; i < element.size(); ++i)
                area += Pnt2D::crossprod(*result.points[element[i]],
                                         *result.points[element[(i + 1) % element.size()]]);
        EXPECT_NEAR(area / 2.0, 39.0, 1e-12);
    }
}

// An element size that cannot be says why and leaves the segments as they
// were, still selected.
TEST_F(MeshCommands, RefusedElementSizeChangesNothing)
{
    const SegmentPtr first = addCurve(makeLine(0, 0, 12, 0));
    // This line is 1e6 long. At an element size of 50 it needs 20000 parts, beyond the 10000 in
    // the message, while the first line needs only 1 part.
    const SegmentPtr second = addCurve(makeLine(0, 5, 1e6, 5));
    subdivide({first}, 3);
    first->setSelected(true);
    second->setSelected(true);
    // The parameters are set on meshSegment directly, and the model command is called without the
    // subdivide helper.
    meshSegment.setPartsBy(MeshSegment::PartsBy::ELEMENT_SIZE);
    meshSegment.setElementSize(50.0);

    model.applySdvToSelectedSegments();

    EXPECT_EQ(
        messenger.messages,
        std::vector<std::string>{
            "Cannot subdivide:\nAn element size of 50.0 makes more than 10000 parts on a curve."});
    // One curve that is too long refuses the whole command. Neither segment is deselected, the
    // first keeps its 3 parts and the second its 1.
    EXPECT_TRUE(first->isSelected() && second->isSelected());
    EXPECT_EQ(first->getNumberSdv(), 3);
    EXPECT_EQ(second->getNumberSdv(), 1);
}

// The command stops at the first refused patch and says why, once: the
// patches before it are meshed and deselected; it and the ones after it stay
// selected and unmeshed.
TEST_F(MeshCommands, StopsAtTheFirstRefusedPatchAndSaysWhy)
{
    // A square, two triangles and another square, passed in that order. Bilinear mapping would
    // refuse both triangles.
    const PatchPtr first = addSquare(0, 2);
    const PatchPtr refused = addRegion({{5, 0}, {7, 0}, {6, 2}});
    const PatchPtr alsoRefusable = addRegion({{15, 0}, {17, 0}, {16, 2}});
    const PatchPtr last = addSquare(10, 2);

    mesh({first, refused, alsoRefusable, last}, MeshGenerator::TRANSFIN_BILINEAR);

    EXPECT_FALSE(first->isSelected());
    EXPECT_EQ(first->getMesh().elements.size(), 1u);
    // The second triangle and the last square are never tried; the single message shows the
    // command stopped at the first refusal.
    for (const PatchPtr& unmeshed : {refused, alsoRefusable, last}) {
        EXPECT_TRUE(unmeshed->isSelected());
        EXPECT_TRUE(unmeshed->getMesh().elements.empty());
    }
    EXPECT_EQ(messenger.messages,
              std::vector<std::string>{"Cannot mesh region:\nBilinear mapping needs four boundary "
                                       "curves, with equal subdivisions on opposite sides."});
}

// A crescent between two arcs: with the outer arc in 2 parts and the inner
// one in 16, the chords of the outer arc cut through the inner arc's
// subdivision polygon, and any mesh of that polygon would leave the region.
TEST_F(MeshCommands, RefusalsSayWhatTheGeneratorNeeds)
{
    const std::string crossing =
        "Cannot mesh region:\nIts subdivided boundary crosses itself. Subdivide its curves "
        "more finely.";
    // Each case builds its region through a lambda on the fixture, so the region is made after the
    // model reset in the loop.
    const struct {
        const char* name;
        std::function<PatchPtr(MeshCommands&)> build;
        int code;
        std::string message;
    } cases[] = {
        {"bilinear on three sides",
         [](MeshCommands& t) {
             // Three sides, which bilinear mapping refuses.
             return t.addRegion({{0, 0}, {4, 0}, {1, 3}});
         },
         MeshGenerator::TRANSFIN_BILINEAR,
         "Cannot mesh region:\nBilinear mapping needs four boundary curves, with equal "
         "subdivisions on opposite sides."},
        {"bilinear with unequal opposite sides",
         [](MeshCommands& t) {
             const PatchPtr patch = t.addSquare(0, 2);
             // Only the bottom side gets 3 parts, so it no longer matches the top.
             t.subdivide({patch->getSegments()[0]}, 3);
             return patch;
         },
         MeshGenerator::TRANSFIN_BILINEAR,
         "Cannot mesh region:\nBilinear mapping needs four boundary curves, with equal "
         "subdivisions on opposite sides."},
        {"trilinear on four sides", [](MeshCommands& t) { return t.addSquare(0, 2); },
         MeshGenerator::TRANSFIN_TRILINEAR,
         "Cannot mesh region:\nTrilinear mapping needs three boundary curves, with equal "
         "subdivisions on all three."},
        {"crescent, Delaunay", [](MeshCommands& t) { return t.addCrescent(2, 16); },
         MeshGenerator::DELAUNAY_TRIANGULATION, crossing},
        {"crescent, bilinear", [](MeshCommands& t) { return t.addCrescent(2, 16); },
         MeshGenerator::TRANSFIN_BILINEAR,
         "Cannot mesh region:\nBilinear mapping needs four boundary curves, with equal "
         "subdivisions on opposite sides."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh model with the same messenger and parameter holders, so no patch or curve from
        // an earlier case joins this case's region.
        model = AppModel(&messenger, &meshSegment, &meshPatch);
        // The messages are cleared too, because the messenger outlives each model.
        messenger.messages.clear();
        const PatchPtr patch = c.build(*this);

        mesh({patch}, c.code);

        // Exactly one message each. For the two-curve crescent under bilinear mapping, that
        // message is the four-curves one, not the crossing one.
        EXPECT_EQ(messenger.messages, std::vector<std::string>{c.message});
        EXPECT_TRUE(patch->isSelected());
        EXPECT_TRUE(patch->getMesh().elements.empty());
    }
}

TEST_F(MeshCommands, DelaunayMeshesACrescentOnceItsBoundaryNoLongerCrossesItself)
{
    // With both arcs in 16 parts, the outer chords no longer cut through the inner polygon, so the
    // region refused by Delaunay above is meshed.
    const PatchPtr patch = addCrescent(16, 16);

    mesh({patch}, MeshGenerator::DELAUNAY_TRIANGULATION);

    EXPECT_TRUE(messenger.messages.empty());
    const PatchMesh result = patch->getMesh();
    ASSERT_FALSE(result.elements.empty());
    EXPECT_TRUE(isSoundMesh(*patch));
}

TEST_F(MeshCommands, ARefusedPatchKeepsItsMeshAndAnAcceptedOneReplacesIt)
{
    const PatchPtr patch = addSquare(0, 2);
    // The first mesh is a single four-node element.
    mesh({patch}, MeshGenerator::TRANSFIN_BILINEAR);

    // Trilinear mapping refuses the four-sided region. The patch stays selected and keeps its
    // earlier element.
    mesh({patch}, MeshGenerator::TRANSFIN_TRILINEAR);
    EXPECT_TRUE(patch->isSelected());
    ASSERT_EQ(patch->getMesh().elements.size(), 1u);
    EXPECT_EQ(patch->getMesh().elements[0].size(), 4u);

    // Delaunay accepts the region, and its triangles replace the quadrilateral.
    mesh({patch}, MeshGenerator::DELAUNAY_TRIANGULATION);
    ASSERT_FALSE(patch->getMesh().elements.empty());
    for (const MeshElement& element : patch->getMesh().elements)
        EXPECT_EQ(element.size(), 3u);
}

TEST_F(MeshCommands, MeshingWithoutAChosenGeneratorDoesNothing)
{
    const PatchPtr patch = addSquare(0, 2);
    patch->setSelected(true);

    // No mesh call has chosen a generator for the fixture's meshPatch, so the command makes no
    // mesh and sends no message.
    model.applyMeshToSelectedPatches();

    EXPECT_TRUE(patch->isSelected());
    EXPECT_TRUE(patch->getMesh().elements.empty());
    EXPECT_TRUE(messenger.messages.empty());
}

// Without the parameter holders the commands leave the model alone.
TEST(MeshCommandsWithoutParameters, DoNothing)
{
    // Null messenger and parameter holders. The free addCurve adds to this local model because
    // there is no fixture here.
    AppModel model(nullptr, nullptr, nullptr);
    const SegmentPtr segment = addCurve(model, makeLine(0, 0, 1, 0));
    segment->setSelected(true);

    // Neither command changes the selection or the subdivision.
    model.applySdvToSelectedSegments();
    model.applyMeshToSelectedPatches();

    EXPECT_TRUE(segment->isSelected());
    EXPECT_EQ(segment->getNumberSdv(), 1);
}
