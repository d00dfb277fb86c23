#include "compgeom/loopcrossings.h"

#include "compgeom/compgeom.h"
#include "support/builders.h"
#include "support/plainloopcrossings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using Loops = std::vector<std::vector<PntPtr>>;

Loops loopsOf(const std::vector<std::vector<Pnt2D>>& points)
{
    Loops loops;
    for (const std::vector<Pnt2D>& chain : points) {
        loops.emplace_back();
        for (const Pnt2D& p : chain)
            loops.back().push_back(pnt(p.x, p.y));
    }
    return loops;
}

TEST(LoopsCrossProperlyTest, Examples)
{
    struct Case {
        std::string name;
        std::vector<std::vector<Pnt2D>> loops;
        bool crosses;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The edge from (0, 0) to (3, 1) passes (1.5, 0.5) exactly; a hair off it
    // the exact test still sees the vertex on one side.
    const double hairAbove = std::nextafter(0.5, 1.0);
    const std::vector<Pnt2D> square = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    const Case cases[] = {
        {"no loops", {}, false},
        {"square", {square}, false},
        {"bow tie", {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}}, true},
        {"figure eight touching at a vertex",
         {{{0, 0}, {1, 1}, {2, 0}, {2, 2}, {1, 1}, {0, 2}}},
         false},
        {"vertex on an edge's inside", {{{0, 0}, {4, 0}, {4, 2}, {2, 0}, {1, 2}}}, false},
        {"runs back along itself", {{{0, 0}, {3, 0}, {1, 0}, {1, 1}}}, false},
        {"one point and two points", {{{1, 1}}, {{0, 0}, {1, 0}}}, false},
        {"hole inside", {square, {{1, 1}, {1, 3}, {3, 3}, {3, 1}}}, false},
        {"loops sharing an edge", {square, {{4, 0}, {6, 0}, {6, 4}, {4, 4}}}, false},
        {"loops touching at a vertex", {square, {{4, 4}, {5, 5}, {4, 5}}}, false},
        {"loops overlapping", {square, {{3, 3}, {5, 3}, {5, 5}, {3, 5}}}, true},
        {"crossing in the third of three loops",
         {square, {{10, 0}, {11, 0}, {11, 1}}, {{2, -1}, {2.5, 1}, {3, -1}}},
         true},
        {"vertex exactly on a crossing edge",
         {{{0, 0}, {3, 1}, {3, 2}}, {{1.5, 0.5}, {2, 0}, {1, 0}}},
         false},
        {"vertex a hair across an edge",
         {{{0, 0}, {3, 1}, {3, 2}}, {{1.5, hairAbove}, {2, 0}, {1, 0}}},
         true},
        {"only an edge to infinity crossing", {square, {{2, -1}, {2, inf}, {2.5, -1}}}, true},
    };
    for (const Case& c : cases) {
        const Loops loops = loopsOf(c.loops);
        EXPECT_EQ(loopsCrossProperly(loops), c.crosses) << c.name;
        EXPECT_EQ(loopsCrossProperlyPlain(loops), c.crosses) << c.name;
    }
}

// Loops on a lattice of few nodes run along, through and across each other at
// vertices and along shared stretches; with each point nudged by a few units
// in the last place they come within rounding of touching. Several loops of
// very different sizes test a grid laid out for all of them at once.
Loops randomLoops(std::mt19937& random)
{
    std::uniform_int_distribution<int> loopCount(1, 4);
    std::uniform_int_distribution<int> pointCount(1, 7);
    std::uniform_int_distribution<int> node(0, 5);
    std::uniform_int_distribution<int> nudge(-3, 3);
    std::uniform_int_distribution<int> style(0, 2);
    const double scales[] = {1.0, 1e-3, 1e4};
    const bool nudged = style(random) == 0;
    Loops loops(loopCount(random));
    for (std::vector<PntPtr>& loop : loops) {
        const double scale = scales[style(random)];
        const int n = pointCount(random);
        for (int k = 0; k < n; ++k) {
            double x = scale * node(random);
            double y = scale * node(random);
            if (nudged) {
                x += nudge(random) * std::abs(x) * std::numeric_limits<double>::epsilon();
                y += nudge(random) * std::abs(y) * std::numeric_limits<double>::epsilon();
            }
            loop.push_back(pnt(x, y));
        }
    }
    return loops;
}

TEST(LoopsCrossProperlyTest, AgreesWithEveryPairOfEdgesOnRandomLoops)
{
    std::mt19937 random(11);
    int crossing = 0;
    const int trials = 4000;
    for (int trial = 0; trial < trials; ++trial) {
        const Loops loops = randomLoops(random);
        const bool plain = loopsCrossProperlyPlain(loops);
        ASSERT_EQ(loopsCrossProperly(loops), plain) << "trial " << trial;
        crossing += plain;
    }
    // Both answers come up often.
    EXPECT_GT(crossing, trials / 5);
    EXPECT_LT(crossing, trials * 4 / 5);
}

} // namespace
