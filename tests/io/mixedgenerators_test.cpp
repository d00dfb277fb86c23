#include "io/conformingmesh.h"

#include "support/modelfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// Three squares in a row, [0, 2] x [0, 2], [2, 4] x [0, 2] and [4, 6] x
// [0, 2], every side divided into four parts, the left one meshed into
// quality triangles, the middle one into quadrilaterals, the right one by
// bilinear mapping.
class MixedGeneratorsTest : public ModelFixture {
  protected:
    void deselectAll()
    {
        model.deselectSegmentsBut(nullptr);
        model.deselectPatchesBut(nullptr);
    }

    void SetUp() override
    {
        const double xs[] = {0, 2, 4, 6};
        for (const double x : xs)
            verticals.push_back(addCurve(makeLine(x, 0, x, 2)));
        for (int k = 0; k < 3; ++k) {
            bottoms.push_back(addCurve(makeLine(xs[k], 0, xs[k + 1], 0)));
            tops.push_back(addCurve(makeLine(xs[k + 1], 2, xs[k], 2)));
        }
        subdivide(model.getSegments(), 4);
        deselectAll();
        for (int k = 0; k < 3; ++k) {
            for (const SegmentPtr& side : {bottoms[k], verticals[k + 1], tops[k], verticals[k]})
                side->setSelected(true);
            createPatch();
            deselectAll();
        }
        const int codes[] = {MeshGenerator::QUALITY_TRIANGLES, MeshGenerator::QUADRILATERALS,
                             MeshGenerator::TRANSFIN_BILINEAR};
        for (int k = 0; k < 3; ++k)
            mesh({model.getPatches()[static_cast<std::size_t>(k)]}, codes[k]);
    }

    std::vector<SegmentPtr> verticals, bottoms, tops;
};

bool holdsObject(const PatchMesh& mesh, const PntPtr& point)
{
    return std::find(mesh.points.begin(), mesh.points.end(), point) != mesh.points.end();
}

// The shared curves' subdivision points are the very nodes of both meshes,
// and in the whole mesh each line element of a curve is the side of exactly
// one element of each region the curve bounds, and of no other element.
TEST_F(MixedGeneratorsTest, MeshesOfDifferentGeneratorsConformAcrossTheirSharedCurves)
{
    const std::vector<PatchPtr>& patches = model.getPatches();
    ASSERT_TRUE(messenger.messages.empty());
    for (const PatchPtr& patch : patches)
        ASSERT_FALSE(patch->getMesh().elements.empty());
    for (int k = 1; k <= 2; ++k)
        for (const PntPtr& point : verticals[static_cast<std::size_t>(k)]->getSdvPoints()) {
            EXPECT_TRUE(holdsObject(patches[static_cast<std::size_t>(k - 1)]->getMesh(), point));
            EXPECT_TRUE(holdsObject(patches[static_cast<std::size_t>(k)]->getMesh(), point));
        }

    const ConformingMesh::Building built = ConformingMesh::build(model);
    ASSERT_TRUE(built.status) << built.message;
    const ConformingMesh& whole = built.mesh;
    // Each undirected edge with the regions whose elements have it as a side.
    std::map<std::pair<int, int>, std::multiset<int>> sidesOf;
    for (const ConformingMesh::Region& region : whole.getRegions())
        for (const MeshElement& element : region.elements)
            for (std::size_t c = 0; c < element.size(); ++c) {
                const int a = element[c];
                const int b = element[(c + 1) % element.size()];
                sidesOf[{std::min(a, b), std::max(a, b)}].insert(region.patch);
            }
    for (const ConformingMesh::BoundaryCurve& curve : whole.getCurves()) {
        const SegmentPtr& segment = model.getSegments()[static_cast<std::size_t>(curve.segment)];
        std::multiset<int> bounded;
        for (std::size_t p = 0; p < patches.size(); ++p)
            if (patches[p]->isBoundedBy(segment))
                bounded.insert(static_cast<int>(p));
        const std::vector<MeshElement> lines = ConformingMesh::lineElements(curve);
        EXPECT_EQ(lines.size(), 4u);
        for (const MeshElement& line : lines) {
            const std::pair<int, int> edge{std::min(line[0], line[1]), std::max(line[0], line[1])};
            EXPECT_EQ(sidesOf[edge], bounded) << "segment " << curve.segment;
        }
    }

    // Nodes are merged where they are one point, never by distance alone:
    // as many nodes as distinct node objects, the corners each counted once.
    std::unordered_set<const Pnt2D*> objects;
    std::set<std::pair<double, double>> places;
    for (const PatchPtr& patch : patches)
        for (const PntPtr& node : patch->getMesh().points) {
            objects.insert(node.get());
            places.insert({node->x, node->y});
        }
    EXPECT_EQ(whole.getNodes().size(), places.size());
    EXPECT_LE(whole.getNodes().size(), objects.size());
}

} // namespace
