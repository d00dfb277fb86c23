#include "mesh/meshquadrilaterals.h"

#include "compgeom/compgeom.h"
#include "mesh/meshquality.h"
#include "support/meshinvariants.h"
#include "support/qualityshapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>

namespace {

struct Figures {
    double smallestAngle = 180.0;
    double largestAngle = 0.0;
    double smallestJacobian = 1.0;
    double meanJacobian = 0.0;
};

std::vector<Pnt2D> cornersOf(const MeshResult& mesh, const MeshElement& element)
{
    std::vector<Pnt2D> corners;
    for (int node : element)
        corners.push_back(*mesh.points[node]);
    return corners;
}

// Angles and scaled Jacobians over the quadrilaterals.
Figures figuresOf(const MeshResult& mesh)
{
    Figures f;
    int quads = 0;
    for (const MeshElement& e : mesh.elements) {
        if (e.size() != 4)
            continue;
        const std::vector<Pnt2D> c = cornersOf(mesh, e);
        f.smallestAngle = std::min(f.smallestAngle, MeshQuality::smallestAngle(c));
        f.largestAngle = std::max(f.largestAngle, MeshQuality::largestAngle(c));
        const double jacobian = MeshQuality::scaledJacobian(c[0], c[1], c[2], c[3]);
        f.smallestJacobian = std::min(f.smallestJacobian, jacobian);
        f.meanJacobian += jacobian;
        ++quads;
    }
    f.meanJacobian /= std::max(quads, 1);
    return f;
}

// Every corner turns left by the exact orientation test: the element runs
// counter-clockwise and, with four corners, is strictly convex.
bool isStrictlyConvex(const MeshResult& mesh, const MeshElement& e)
{
    const std::vector<Pnt2D> c = cornersOf(mesh, e);
    for (std::size_t i = 0; i < c.size(); ++i)
        if (CompGeom::signOrient2d(c[i], c[(i + 1) % c.size()], c[(i + 2) % c.size()]) !=
            DetSign::POSITIVE)
            return false;
    return true;
}

std::vector<std::vector<PntPtr>> loopsOf(const QualityShape& shape)
{
    std::vector<std::vector<PntPtr>> loops;
    auto next = shape.boundary.begin();
    for (const std::vector<int>& counts : shape.loops) {
        int size = 0;
        for (int count : counts)
            size += count;
        loops.emplace_back(next, next + size);
        next += size;
    }
    return loops;
}

MeshResult meshOf(const QualityShape& shape, const MeshSettings& settings = {})
{
    MeshQuadrilaterals generator(settings);
    if (!generator.setLoops(shape.loops))
        return {};
    return generator.generateMesh(shape.boundary);
}

// The mesh holds the given boundary point objects first, in their order,
// and fills the loops: each loop edge the side of exactly one element, the
// element areas adding up to the loops' shoelace areas.
void expectFillsLoops(const MeshResult& mesh, const QualityShape& shape)
{
    ASSERT_TRUE(mesh.status);
    ASSERT_GE(mesh.points.size(), shape.boundary.size());
    for (std::size_t b = 0; b < shape.boundary.size(); ++b)
        ASSERT_EQ(mesh.points[b], shape.boundary[b]) << "boundary point " << b;
    EXPECT_TRUE(asAssertion(checkMeshFillsLoops(mesh.points, mesh.elements, loopsOf(shape))));
    for (const MeshElement& e : mesh.elements)
        ASSERT_TRUE(isStrictlyConvex(mesh, e)) << "element of node " << e[0];
}

int triangleCount(const MeshResult& mesh)
{
    return static_cast<int>(std::count_if(mesh.elements.begin(), mesh.elements.end(),
                                          [](const MeshElement& e) { return e.size() == 3; }));
}

struct Goal {
    double smallestAngle;
    double largestAngle;
    double smallestJacobian;
    double meanJacobian;
};

// What the generator holds to on shapes whose corners allow right angles:
// every angle within 42 to 138 degrees, the scaled Jacobian at least 0.66
// and 0.91 on average. (The aim is 45 to 135 degrees, 0.7 and 0.94.)
constexpr Goal WELL_SHAPED = {42.0, 138.0, 0.66, 0.91};
// A shape with boundary edges of very different lengths.
constexpr Goal GRADED = {0.0, 180.0, 0.4, 0.0};

const std::map<std::string, Goal>& goals()
{
    static const std::map<std::string, Goal> byShape = {
        {"disk 64", WELL_SHAPED},           {"disk 256", WELL_SHAPED},
        {"disk 1024", WELL_SHAPED},         {"L", WELL_SHAPED},
        {"notched rectangle", WELL_SHAPED}, {"strip 1:20", WELL_SHAPED},
        {"square graded 5", GRADED},        {"plate with hole", WELL_SHAPED},
    };
    return byShape;
}

} // namespace

TEST(MeshQuadrilaterals, QualityShapesGetSoundConvexQuadrilateralsThatMeetTheGoals)
{
    for (const QualityShape& shape : qualityshapes::all()) {
        SCOPED_TRACE(shape.name);
        const MeshResult mesh = meshOf(shape);
        expectFillsLoops(mesh, shape);
        EXPECT_EQ(triangleCount(mesh), 0);
        EXPECT_EQ(mesh.note, "");
        const Figures f = figuresOf(mesh);
        const Goal& goal = goals().at(shape.name);
        EXPECT_GE(f.smallestAngle, goal.smallestAngle);
        EXPECT_LE(f.largestAngle, goal.largestAngle);
        EXPECT_GE(f.smallestJacobian, goal.smallestJacobian);
        EXPECT_GE(f.meanJacobian, goal.meanJacobian);
    }
}

// A loop with an odd number of edges leaves one triangle, and the note says
// so; a hole counts as a loop of its own. The trapezoid's sides have 5, 4, 4
// and 4 edges, so that its corners can all be kept.
TEST(MeshQuadrilaterals, OddLoopGivesOneTriangleAndANote)
{
    QualityShape plate = qualityshapes::plateWithHole();
    plate.loops.back() = {31};
    plate.boundary.resize(plate.boundary.size() - 32);
    for (const PntPtr& p : qualityshapes::circlePoints({0, 0}, 1.0, 31, true))
        plate.boundary.push_back(p);

    for (const QualityShape& shape :
         {qualityshapes::disk(63), qualityshapes::disk(5), plate,
          qualityshapes::polygon("trapezoid", {{0, 0}, {1, 0}, {1, 0.8}, {0.2, 0.8}}, 0.2)}) {
        SCOPED_TRACE(shape.name);
        const MeshResult mesh = meshOf(shape);
        expectFillsLoops(mesh, shape);
        EXPECT_EQ(triangleCount(mesh), 1);
        EXPECT_NE(mesh.note.find("one triangle"), std::string::npos) << mesh.note;
    }
}

// A loop of three or four points is its own element when convex.
TEST(MeshQuadrilaterals, SmallestLoopsAreTheirOwnElement)
{
    const QualityShape square =
        qualityshapes::polygon("square", {{0, 0}, {2, 0}, {2, 1}, {0, 1}}, 5);
    const MeshResult quad = meshOf(square);
    expectFillsLoops(quad, square);
    EXPECT_EQ(quad.elements, std::vector<MeshElement>({{0, 1, 2, 3}}));
    EXPECT_EQ(quad.note, "");

    const QualityShape triangle = qualityshapes::polygon("triangle", {{0, 0}, {2, 0}, {0, 1}}, 5);
    const MeshResult one = meshOf(triangle);
    expectFillsLoops(one, triangle);
    EXPECT_EQ(one.elements, std::vector<MeshElement>({{0, 1, 2}}));
    EXPECT_NE(one.note, "");
}

TEST(MeshQuadrilaterals, DegenerateInputIsRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QualityShape nonFinite = qualityshapes::disk(16);
    *nonFinite.boundary[3] = Pnt2D(nan, 0.0);
    QualityShape miscounted = qualityshapes::disk(16);
    miscounted.loops = {{15}};
    QualityShape collinear = qualityshapes::polygon("line", {{0, 0}, {1, 0}, {2, 0}}, 0.1);
    QualityShape smallHole = qualityshapes::plateWithHole();
    smallHole.loops.back() = {4};
    smallHole.boundary.resize(smallHole.boundary.size() - 32 + 4);
    // A dart of four points is no convex element.
    QualityShape dart = qualityshapes::polygon("dart", {{0, 0}, {2, 1}, {0, 0.5}, {-2, 1}}, 5);

    for (const QualityShape& shape : {nonFinite, miscounted, collinear, smallHole, dart}) {
        SCOPED_TRACE(shape.name);
        EXPECT_FALSE(meshOf(shape).status);
    }
}

// An element size below the boundary spacing fills the inside with smaller
// elements; the boundary nodes stay the given ones.
TEST(MeshQuadrilaterals, ElementSizeBelowTheSpacingGivesSmallerElements)
{
    for (const QualityShape& shape : {qualityshapes::disk(64), qualityshapes::plateWithHole()}) {
        SCOPED_TRACE(shape.name);
        const double spacing = Pnt2D::euclidiandistance(*shape.boundary[0], *shape.boundary[1]);
        const MeshResult plain = meshOf(shape);
        MeshSettings fine;
        fine.elementSize = spacing / 2.0;
        const MeshResult finer = meshOf(shape, fine);
        expectFillsLoops(finer, shape);
        EXPECT_GT(finer.elements.size(), 2 * plain.elements.size());
        EXPECT_EQ(triangleCount(finer), 0);
    }
}

// With an element size, the triangle step may leave a coarse triangle whose
// two boundary sides skip a corner of the region on either side of a point
// on a straight wall: split as it is, that point would be a straight corner
// of a quadrilateral. Every shape still meshes into convex quadrilaterals.
TEST(MeshQuadrilaterals, ElementSizeAtTheSpacingMeshesEveryShape)
{
    for (const QualityShape& shape : qualityshapes::all()) {
        SCOPED_TRACE(shape.name);
        MeshSettings settings;
        settings.elementSize = Pnt2D::euclidiandistance(*shape.boundary[0], *shape.boundary[1]);
        const MeshResult mesh = meshOf(shape, settings);
        expectFillsLoops(mesh, shape);
        EXPECT_EQ(triangleCount(mesh), 0);
    }
}
