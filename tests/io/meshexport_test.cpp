#include "io/meshexport.h"

#include "model/appmodel.h"
#include "io/conformingmesh.h"
#include "model/patch.h"
#include "mesh/meshdelaunay.h"
#include "model/meshsegment.h"
#include "mesh/transfinbilinear.h"
#include "mesh/transfintrilinear.h"
#include "support/builders.h"
#include "support/showcasemodel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A region of the model built here: its segments in loop order, each with
// the direction the loop runs through it, and the generator that meshes it.
struct RegionPlan {
    std::vector<int> segments;
    std::vector<bool> orientations;
    std::unique_ptr<MeshGenerator> generator;
    int code;
};

// Three regions that share segments, built straight from segments and
// patches (the model's commands work with its absolute tolerance), every
// coordinate times `scale`, every segment drawn on its own, so that no two
// segments share an end point object:
// - A, the square [0, 1]², by bilinear mapping: segments 0 (bottom), 1
//   (right), 2 (top), 3 (left);
// - B, the square [1, 2] x [0, 1] to its right, by Delaunay triangulation:
//   segments 4, 5, 6 and A's right side backwards;
// - C, the triangle (0, 1), (1, 1), (0.5, 1.6) on A's top, by trilinear
//   mapping: A's top backwards, segments 7 and 8.
// Subdivisions graded 9.99 to 1 leave parts of 0.0105 at scale 1, far below
// the model's DIST_TOL at the small scales.
class ThreeRegions {
  public:
    static constexpr int N = 24; // along x and on the triangle
    static constexpr int M = 16; // along y
    static constexpr double RATIO = 9.99;

    explicit ThreeRegions(double scale)
    {
        const struct {
            double x0, y0, x1, y1;
            int parts;
        } lines[] = {{0, 0, 1, 0, N},  {1, 0, 1, 1, M},     {1, 1, 0, 1, N},
                     {0, 1, 0, 0, M},  {1, 0, 2, 0, 7},     {2, 0, 2, 1, 9},
                     {2, 1, 1, 1, 11}, {1, 1, 0.5, 1.6, N}, {0.5, 1.6, 0, 1, N}};
        std::vector<SegmentPtr> segments;
        for (const auto& l : lines) {
            segments.push_back(std::make_shared<Segment>(
                makeLine(l.x0 * scale, l.y0 * scale, l.x1 * scale, l.y1 * scale)));
            segments.back()->setSdvPoints(
                MeshSegment::generateSegmentSdvPnts(segments.back(), l.parts, RATIO));
        }
        RegionPlan plans[] = {
            {{0, 1, 2, 3},
             {true, true, true, true},
             std::make_unique<TransfinBilinear>(),
             MeshGenerator::TRANSFIN_BILINEAR},
            {{4, 5, 6, 1},
             {true, true, true, false},
             std::make_unique<MeshDelaunay>(),
             MeshGenerator::DELAUNAY_TRIANGULATION},
            {{2, 7, 8},
             {false, true, true},
             std::make_unique<TransfinTrilinear>(),
             MeshGenerator::TRANSFIN_TRILINEAR},
        };
        std::vector<PatchPtr> patches;
        for (RegionPlan& plan : plans)
            patches.push_back(meshedPatch(segments, plan));
        model.replaceContent(segments, patches);
    }

    AppModel model{nullptr, nullptr, nullptr};

  private:
    static PatchPtr meshedPatch(const std::vector<SegmentPtr>& segments, RegionPlan& plan)
    {
        std::vector<SegmentPtr> loop;
        std::vector<PntPtr> polygon;
        for (std::size_t k = 0; k < plan.segments.size(); ++k) {
            loop.push_back(segments[static_cast<std::size_t>(plan.segments[k])]);
            polygon.push_back(plan.orientations[k] ? loop.back()->getPntInit()
                                                   : loop.back()->getPntEnd());
        }
        auto patch = std::make_shared<Patch>(polygon, loop, plan.orientations);
        EXPECT_TRUE(plan.generator->setLoops(patch->getMeshLoops()));
        MeshResult mesh = plan.generator->generateMesh(patch->getMeshBdryPoints());
        EXPECT_TRUE(mesh.status);
        patch->setMesh(std::move(mesh.points), std::move(mesh.elements));
        patch->setMeshGenerator(plan.code);
        return patch;
    }
};

double signedArea(const std::vector<Pnt2D>& nodes, const MeshElement& element)
{
    const Pnt2D& o = nodes[static_cast<std::size_t>(element[0])];
    double twice = 0.0;
    for (std::size_t i = 1; i + 1 < element.size(); ++i)
        twice += Pnt2D::crossprod(nodes[static_cast<std::size_t>(element[i])] - o,
                                  nodes[static_cast<std::size_t>(element[i + 1])] - o);
    return twice / 2.0;
}

using Edge = std::pair<int, int>;

Edge edgeOf(int a, int b)
{
    return {std::min(a, b), std::max(a, b)};
}

// Elements that repeat no node and run counter-clockwise, filling each
// region's mesh boundary (the polygon through its corners and subdivision
// points: the region itself where its sides are straight); every line element an edge of one
// element of each meshed region that the segment bounds, and every other element edge shared by two
// elements of one region.
void expectSoundExport(const AppModel& model, const ConformingMesh& mesh)
{
    const std::vector<Pnt2D>& nodes = mesh.getNodes();
    std::map<Edge, std::vector<int>> regionsAlong;
    std::map<int, std::vector<int>> regionsOfSegment;
    for (std::size_t r = 0; r < mesh.getRegions().size(); ++r) {
        const ConformingMesh::Region& region = mesh.getRegions()[r];
        for (int s : region.segments)
            regionsOfSegment[s].push_back(static_cast<int>(r));
        double area = 0.0;
        for (const MeshElement& e : region.elements) {
            EXPECT_EQ(std::set<int>(e.begin(), e.end()).size(), e.size());
            EXPECT_GT(signedArea(nodes, e), 0.0);
            area += signedArea(nodes, e);
            for (std::size_t i = 0; i < e.size(); ++i)
                regionsAlong[edgeOf(e[i], e[(i + 1) % e.size()])].push_back(static_cast<int>(r));
        }
        const Patch& patch = *model.getPatches()[static_cast<std::size_t>(region.patch)];
        const double polygonArea = signedArea2(patch.getMeshBdryPoints()) / 2.0;
        EXPECT_NEAR(area, polygonArea, 1e-12 * polygonArea) << "region " << region.patch + 1;
    }
    std::set<Edge> lineElements;
    for (const ConformingMesh::BoundaryCurve& curve : mesh.getCurves()) {
        for (std::size_t k = 0; k + 1 < curve.nodes.size(); ++k) {
            const Edge edge = edgeOf(curve.nodes[k], curve.nodes[k + 1]);
            EXPECT_TRUE(lineElements.insert(edge).second);
            EXPECT_EQ(regionsAlong[edge], regionsOfSegment[curve.segment])
                << "segment " << curve.segment + 1 << ", edge " << k;
        }
    }
    for (const auto& [edge, regions] : regionsAlong) {
        if (!lineElements.count(edge)) {
            EXPECT_TRUE(regions.size() == 2 && regions[0] == regions[1])
                << "inner edge " << edge.first << "-" << edge.second;
        }
    }
}

// The MSH text with every coordinate left out: the lines of the $Nodes
// block that hold three numbers, and the bounding boxes and places of the
// entities. What stays is the topology.
std::string mshTopology(const std::string& msh)
{
    std::istringstream in(msh);
    std::ostringstream topology;
    std::string section;
    for (std::string line; std::getline(in, line);) {
        if (line[0] == '$')
            section = line;
        std::istringstream words(line);
        std::vector<std::string> word{std::istream_iterator<std::string>(words), {}};
        if (section == "$Nodes" && word.size() == 3)
            continue;
        if (section == "$Entities" && word.size() > 4)
            word.erase(word.begin() + 1, word.begin() + (word.size() == 5 ? 4 : 7));
        for (const std::string& w : word)
            topology << w << " ";
        topology << "\n";
    }
    return topology.str();
}

TEST(MeshExportTest, TheSameModelAtAnyScaleExportsTheSameMesh)
{
    ThreeRegions unit(1.0);
    ConformingMesh::Building reference = ConformingMesh::build(unit.model);
    ASSERT_TRUE(reference.status) << reference.message;
    const ConformingMesh& expected = reference.mesh;
    // Seven corners; every subdivision point once; A's and C's interiors.
    ASSERT_EQ(expected.getCornerCount(), 7);
    ASSERT_EQ(expected.getRegions().size(), 3u);
    EXPECT_EQ(expected.getRegions()[0].interiorCount,
              (ThreeRegions::N - 1) * (ThreeRegions::M - 1));
    EXPECT_EQ(expected.getRegions()[2].interiorCount,
              (ThreeRegions::N - 1) * (ThreeRegions::N - 2) / 2);
    const std::string expectedMsh = mshTopology(MeshExport::toMsh(expected));

    for (double scale : {1e-6, 1e-3, 1.0, 1e3, 1e6}) {
        SCOPED_TRACE(::testing::Message() << "scale " << scale);
        ThreeRegions scaled(scale);
        const ConformingMesh::Building built = ConformingMesh::build(scaled.model);
        ASSERT_TRUE(built.status) << built.message;
        const ConformingMesh& mesh = built.mesh;
        expectSoundExport(scaled.model, mesh);

        ASSERT_EQ(mesh.getNodes().size(), expected.getNodes().size());
        EXPECT_EQ(mesh.getCornerCount(), expected.getCornerCount());
        for (std::size_t n = 0; n < mesh.getNodes().size(); ++n) {
            const Pnt2D& p = mesh.getNodes()[n];
            const Pnt2D& q = expected.getNodes()[n];
            EXPECT_NEAR(p.x, q.x * scale, 1e-13 * scale) << "node " << n;
            EXPECT_NEAR(p.y, q.y * scale, 1e-13 * scale) << "node " << n;
        }
        ASSERT_EQ(mesh.getRegions().size(), expected.getRegions().size());
        for (std::size_t r = 0; r < mesh.getRegions().size(); ++r)
            EXPECT_EQ(mesh.getRegions()[r].elements, expected.getRegions()[r].elements);
        ASSERT_EQ(mesh.getCurves().size(), expected.getCurves().size());
        for (std::size_t c = 0; c < mesh.getCurves().size(); ++c)
            EXPECT_EQ(mesh.getCurves()[c].nodes, expected.getCurves()[c].nodes);
        EXPECT_EQ(mshTopology(MeshExport::toMsh(mesh)), expectedMsh);
    }
}

// Every generator, a closed segment (the circle's start is its end), loose
// and cut curves beside the regions.
TEST(MeshExportTest, TheShowcaseModelExportsSoundly)
{
    ShowcaseModel showcase;
    showcase.addTwoSquares();
    showcase.addEverythingElse();
    const ConformingMesh::Building built = ConformingMesh::build(showcase.model);
    ASSERT_TRUE(built.status) << built.message;
    EXPECT_EQ(built.mesh.getRegions().size(), 4u);
    expectSoundExport(showcase.model, built.mesh);
}

// A Delaunay mesh with copies for boundary nodes, as an old file may hold:
// the export says which region and writes nothing.
TEST(MeshExportTest, RefusesAMeshNotTiedToItsBoundaryAndWritesNothing)
{
    ShowcaseModel showcase;
    showcase.addTwoSquares();
    Patch& right = *showcase.model.getPatches()[1];
    const PatchMesh own = right.getMesh();
    right.setMesh(copyPoints(own.points), own.elements);

    const std::filesystem::path folder = ::testing::TempDir();
    for (const char* name : {"refused.msh", "refused.vtu"}) {
        const std::filesystem::path path = folder / name;
        std::filesystem::remove(path);
        const MeshExport::Writing written = MeshExport::writeFile(path.string(), showcase.model);
        EXPECT_FALSE(written.status);
        EXPECT_NE(written.message.find("region 2 "), std::string::npos) << written.message;
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

// The section of the MSH text from its opening line to its closing one.
std::vector<std::string> mshSection(const std::string& msh, const std::string& name)
{
    std::istringstream in(msh.substr(msh.find("$" + name + "\n")));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line) && line != "$End" + name;)
        lines.push_back(line);
    lines.erase(lines.begin());
    return lines;
}

// The third regions' left side and the shared side of A and B named, the two
// bottoms sharing a name, A and B one material: a group per name, the
// unnamed ones by themselves with their tags, every entity in its group.
TEST(MeshExportTest, NamedCurvesAndRegionsFormOnePhysicalGroupPerName)
{
    ThreeRegions three(1.0);
    const std::vector<SegmentPtr>& segments = three.model.getSegments();
    segments[0]->setName("bottom");
    segments[4]->setName("bottom");
    segments[1]->setName("interface");
    segments[3]->setName("clamped");
    three.model.getPatches()[0]->setName("steel");
    three.model.getPatches()[1]->setName("steel");
    const ConformingMesh::Building built = ConformingMesh::build(three.model);
    ASSERT_TRUE(built.status) << built.message;
    const ConformingMesh& mesh = built.mesh;

    // Nine segments and three regions: named groups take tags from 10 and 4.
    const std::vector<std::string> expectedNames = {"10",
                                                    "1 10 \"bottom\"",
                                                    "1 11 \"interface\"",
                                                    "1 3 \"segment_3\"",
                                                    "1 12 \"clamped\"",
                                                    "1 6 \"segment_6\"",
                                                    "1 7 \"segment_7\"",
                                                    "1 8 \"segment_8\"",
                                                    "1 9 \"segment_9\"",
                                                    "2 4 \"steel\"",
                                                    "2 3 \"region_3\""};
    const std::string msh = MeshExport::toMsh(mesh);
    EXPECT_EQ(mshSection(msh, "PhysicalNames"), expectedNames);

    const std::size_t elementsOf[] = {mesh.getRegions()[0].elements.size(),
                                      mesh.getRegions()[1].elements.size(),
                                      mesh.getRegions()[2].elements.size()};
    const std::map<std::string, std::size_t> expectedCounts = {
        {"bottom", ThreeRegions::N + 7},
        {"interface", ThreeRegions::M},
        {"segment_3", ThreeRegions::N},
        {"clamped", ThreeRegions::M},
        {"segment_6", 9},
        {"segment_7", 11},
        {"segment_8", ThreeRegions::N},
        {"segment_9", ThreeRegions::N},
        {"steel", elementsOf[0] + elementsOf[1]},
        {"region_3", elementsOf[2]}};
    std::map<std::string, std::size_t> counts;
    for (const ConformingMesh::Group& group : mesh.getGroups())
        counts[group.name] = mesh.elementCount(group);
    EXPECT_EQ(counts, expectedCounts);

    // Entity lines: tag, bounding box (6 numbers for curves and surfaces),
    // one physical tag.
    const std::vector<std::string> entities = mshSection(msh, "Entities");
    std::map<std::string, std::string> physicalOf;
    for (std::size_t i = 1 + 7; i < entities.size(); ++i) {
        std::istringstream words(entities[i]);
        std::vector<std::string> word{std::istream_iterator<std::string>(words), {}};
        ASSERT_GE(word.size(), 9u);
        EXPECT_EQ(word[7], "1");
        physicalOf[(i < 1 + 7 + 9 ? "curve " : "surface ") + word[0]] = word[8];
    }
    const std::map<std::string, std::string> expectedPhysical = {
        {"curve 1", "10"}, {"curve 2", "11"},  {"curve 3", "3"},   {"curve 4", "12"},
        {"curve 5", "10"}, {"curve 6", "6"},   {"curve 7", "7"},   {"curve 8", "8"},
        {"curve 9", "9"},  {"surface 1", "4"}, {"surface 2", "4"}, {"surface 3", "3"}};
    EXPECT_EQ(physicalOf, expectedPhysical);

    // VTU: each cell's group, and the groups of regions by name.
    const std::string vtu = MeshExport::toVtu(mesh);
    EXPECT_NE(vtu.find("<FieldData>\n"
                       "      <DataArray type=\"Int32\" Name=\"steel\" NumberOfTuples=\"1\" "
                       "format=\"ascii\">4</DataArray>\n"
                       "      <DataArray type=\"Int32\" Name=\"region_3\" NumberOfTuples=\"1\" "
                       "format=\"ascii\">3</DataArray>\n"
                       "    </FieldData>\n"),
              std::string::npos);
    const std::size_t groupData = vtu.find("Name=\"group\"");
    ASSERT_NE(groupData, std::string::npos);
    std::istringstream cells(vtu.substr(vtu.find('\n', groupData)));
    std::vector<int> groupOfCell{std::istream_iterator<int>(cells), {}};
    std::vector<int> expectedGroups(elementsOf[0] + elementsOf[1], 4);
    expectedGroups.insert(expectedGroups.end(), elementsOf[2], 3);
    EXPECT_EQ(groupOfCell, expectedGroups);
}

// Names reach XML attributes escaped.
TEST(MeshExportTest, RegionNamesAreEscapedInTheVtuFieldData)
{
    ThreeRegions three(1.0);
    three.model.getPatches()[2]->setName("a<b & c>d");
    const ConformingMesh::Building built = ConformingMesh::build(three.model);
    ASSERT_TRUE(built.status);
    EXPECT_NE(MeshExport::toVtu(built.mesh).find("Name=\"a&lt;b &amp; c&gt;d\""),
              std::string::npos);
}

} // namespace
