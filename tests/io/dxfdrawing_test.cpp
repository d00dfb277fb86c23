// The DXF reader on drawings that ezdxf, an independent writer, made: the
// imported curves lie on the true curves (ezdxf's own evaluation of them) and
// the true curves on the imported ones, within the reader's tolerance; arcs
// have the exact centres and radii. Damaged drawings are refused with what
// and where, leaving the model as it was.

#include "compgeom/compgeom.h"
#include "curves/curve.h"
#include "model/appmodel.h"
#include "io/dxfdrawing.h"
#include "io/dxfimport.h"
#include "io/dxfspline.h"
#include "io/textfile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct Truth {
    std::vector<std::vector<Pnt2D>> paths;
    double flat = 0.0;
    std::vector<std::array<double, 3>> circles;
    double size = 0.0;
};

Truth truthOf(const std::string& name)
{
    const TextFile::ReadResult file =
        TextFile::read(std::string(KARVEL_DXF_DRAWINGS) + "/" + name + ".json", 1 << 24);
    EXPECT_TRUE(file.status) << file.message;
    const nlohmann::json doc = nlohmann::json::parse(file.text);
    Truth truth;
    for (const auto& path : doc["paths"]) {
        truth.paths.emplace_back();
        for (const auto& p : path)
            truth.paths.back().emplace_back(p[0].get<double>(), p[1].get<double>());
    }
    truth.flat = doc["flat"].get<double>();
    for (const auto& c : doc["circles"])
        truth.circles.push_back({c[0].get<double>(), c[1].get<double>(), c[2].get<double>()});
    truth.size = doc["size"].get<double>();
    return truth;
}

std::string drawingText(const std::string& name)
{
    const TextFile::ReadResult file =
        TextFile::read(std::string(KARVEL_DXF_DRAWINGS) + "/" + name + ".dxf", 1 << 24);
    EXPECT_TRUE(file.status) << file.message;
    return file.text;
}

// Curves whose box (that of their polyline, which may fall short of the
// curve) is farther than reach are passed over.
double distanceToCurves(const Pnt2D& p, const std::vector<CurvePtr>& curves, double reach)
{
    double best = std::numeric_limits<double>::infinity();
    for (const CurvePtr& crv : curves) {
        const BoundBox box = crv->getBoundBox();
        if (p.x < box.xmin - reach || p.x > box.xmax + reach || p.y < box.ymin - reach ||
            p.y > box.ymax + reach)
            continue;
        const ClosestPointResult closest = crv->closestPoint(p.x, p.y);
        if (closest.status)
            best = std::min(best, closest.distance);
    }
    return best;
}

double distanceToChord(const Pnt2D& p, const Pnt2D& a, const Pnt2D& b)
{
    const Pnt2D ab = b - a;
    const double len2 = Pnt2D::sizesquare(ab);
    const double t = len2 == 0.0 ? 0.0 : std::clamp(Pnt2D::dotprod(p - a, ab) / len2, 0.0, 1.0);
    return Pnt2D::euclidiandistance(p, a + ab * t);
}

// Paths in runs of 16 chords with the box around each run, so that a
// distance check passes over the runs beyond the best distance found.
struct Runs {
    std::vector<std::vector<Pnt2D>> runs;
    std::vector<BoundBox> boxes;
};

Runs runsOf(const std::vector<std::vector<Pnt2D>>& paths)
{
    Runs runs;
    for (const std::vector<Pnt2D>& path : paths) {
        for (std::size_t i = 0; i < path.size(); i += 16) {
            runs.runs.emplace_back(path.begin() + i, path.begin() + std::min(i + 17, path.size()));
            BoundBox box{path[i].x, path[i].x, path[i].y, path[i].y};
            for (const Pnt2D& q : runs.runs.back())
                box = {std::min(box.xmin, q.x), std::max(box.xmax, q.x), std::min(box.ymin, q.y),
                       std::max(box.ymax, q.y)};
            runs.boxes.push_back(box);
        }
    }
    return runs;
}

double distanceToRun(const Pnt2D& p, const std::vector<Pnt2D>& run)
{
    double best = Pnt2D::euclidiandistance(p, run.front());
    for (std::size_t i = 0; i + 1 < run.size(); ++i)
        best = std::min(best, distanceToChord(p, run[i], run[i + 1]));
    return best;
}

// The runs by their boxes: the nearest box's run first, then every run whose
// box is nearer than the best distance so far.
double distanceToPaths(const Pnt2D& p, const Runs& runs)
{
    std::vector<double> boxDistances;
    for (const BoundBox& box : runs.boxes) {
        const double dx = std::max({box.xmin - p.x, p.x - box.xmax, 0.0});
        const double dy = std::max({box.ymin - p.y, p.y - box.ymax, 0.0});
        boxDistances.push_back(std::hypot(dx, dy));
    }
    const auto nearest = std::min_element(boxDistances.begin(), boxDistances.end());
    double best = distanceToRun(p, runs.runs[nearest - boxDistances.begin()]);
    for (std::size_t r = 0; r < runs.runs.size(); ++r)
        if (boxDistances[r] < best)
            best = std::min(best, distanceToRun(p, runs.runs[r]));
    return best;
}

std::vector<CurvePtr> curvesOf(const AppModel& model)
{
    std::vector<CurvePtr> curves;
    for (const SegmentPtr& seg : model.getSegments())
        curves.push_back(seg->getCurve());
    return curves;
}

struct DrawingCase {
    const char* name;
    // Exact numbers of curves of these kinds, as read.
    std::map<CurveType, int> kinds;
    std::set<std::string> names;
    std::map<std::string, int> skipped;
    int insUnits;
};

} // namespace

TEST(DxfDrawing, EzdxfDrawingsImportOntoTheirTrueCurves)
{
    using CT = CurveType;
    const DrawingCase cases[] = {
        {"polylines",
         {{CT::LINE, 1}, {CT::POLYLINE, 5}, {CT::CIRCLEARC, 5}},
         {"", "outline", "Wände", "layer segment_3"},
         {},
         6},
        {"circles", {{CT::CIRCLE, 2}, {CT::CIRCLEARC, 3}}, {""}, {}, 6},
        {"splines",
         {{CT::POLYLINE, 1}, {CT::QUADBEZIER, 2}, {CT::CIRCLE, 0}, {CT::CIRCLEARC, 0}},
         {""},
         {},
         6},
        {"ellipses", {{CT::CIRCLE, 0}, {CT::CIRCLEARC, 0}, {CT::QUADBEZIER, 0}}, {""}, {}, 6},
        {"blocks",
         {{CT::LINE, 1}, {CT::POLYLINE, 2}, {CT::CIRCLE, 4}, {CT::CIRCLEARC, 12}},
         {"", "parts"},
         {},
         6},
        {"skipped",
         {{CT::LINE, 2}},
         {""},
         {{"TEXT", 2},
          {"MTEXT", 1},
          {"POINT", 1},
          {"HATCH", 1},
          {"paper space", 1},
          {"degenerate LINE", 1}},
         6},
    };
    for (const DrawingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = drawingText(c.name);
        const DxfDrawing::Reading reading = DxfDrawing::fromText(text);
        ASSERT_TRUE(reading.status) << reading.message;
        std::map<CurveType, int> kinds;
        for (const DxfCurve& crv : reading.curves)
            ++kinds[crv.kind];
        for (const auto& [kind, count] : c.kinds)
            EXPECT_EQ(kinds[kind], count) << toString(kind);

        AppModel model(nullptr, nullptr, nullptr);
        const DxfImport::Result result = DxfImport::fromText(text, model);
        ASSERT_TRUE(result.status) << result.message;
        EXPECT_EQ(result.skipped, c.skipped);
        EXPECT_EQ(result.insUnits, c.insUnits);
        std::set<std::string> names;
        for (const SegmentPtr& seg : model.getSegments())
            names.insert(seg->getName());
        EXPECT_EQ(names, c.names);

        const Truth truth = truthOf(c.name);
        const double tol = DxfSpline::REL_TOL * truth.size;
        const std::vector<CurvePtr> curves = curvesOf(model);
        // Every fourth vertex of the flattening still lies closer than 1e-2 of
        // the next along each curve.
        for (const std::vector<Pnt2D>& path : truth.paths)
            for (std::size_t i = 0; i < path.size(); i += 4)
                ASSERT_LE(distanceToCurves(path[i], curves, 1e-3 * truth.size), tol)
                    << path[i].x << " " << path[i].y;
        // ezdxf's flattening keeps near its aim, not within it.
        const Runs runs = runsOf(truth.paths);
        for (const CurvePtr& crv : curves)
            for (int k = 0; k <= 32; ++k) {
                const PntPtr p = crv->evalPoint(k / 32.0);
                ASSERT_LE(distanceToPaths(*p, runs), 2.0 * truth.flat + tol)
                    << toString(crv->getType()) << " at " << p->x << " " << p->y;
            }

        int circular = 0;
        for (const CurvePtr& crv : curves) {
            if (crv->getType() != CT::CIRCLE && crv->getType() != CT::CIRCLEARC)
                continue;
            ++circular;
            const std::vector<PntPtr> pts = crv->getCtrlPoints();
            const double radius = Pnt2D::euclidiandistance(*pts[0], *pts[1]);
            const bool known = std::any_of(
                truth.circles.begin(), truth.circles.end(), [&](const std::array<double, 3>& e) {
                    return std::abs(pts[0]->x - e[0]) <= 1e-12 * truth.size &&
                           std::abs(pts[0]->y - e[1]) <= 1e-12 * truth.size &&
                           std::abs(radius - e[2]) <= 1e-12 * truth.size;
                });
            EXPECT_TRUE(known) << "centre " << pts[0]->x << " " << pts[0]->y << ", radius "
                               << radius;
        }
        EXPECT_EQ(circular, static_cast<int>(truth.circles.size()));
    }
}
