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

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The reference for one drawing, read from its JSON file: paths are ezdxf's flattened polylines of
// the drawing's curves, flat is the flattening distance those chords were made with, circles holds
// centre x, centre y and radius of each circle or arc, and size is the drawing's scale, by which
// every tolerance below is multiplied.
struct Truth {
    std::vector<std::vector<Pnt2D>> paths;
    double flat = 0.0;
    std::vector<std::array<double, 3>> circles;
    double size = 0.0;
};

// The text of a file that the drawing writer left in the build folder.
std::string fixtureText(const std::string& fileName)
{
    // Binary mode keeps the bytes as written, with no newline translation. EXPECT rather than
    // ASSERT lets a missing file come back as empty text, so the test goes on and fails at the
    // parse that follows.
    std::ifstream file(std::string(KARVEL_DXF_DRAWINGS) + "/" + fileName, std::ios::binary);
    EXPECT_TRUE(file) << fileName;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Points arrive as [x, y] pairs. nlohmann's parse throws on text that is not JSON, which fails the
// test.
Truth truthOf(const std::string& name)
{
    const nlohmann::json doc = nlohmann::json::parse(fixtureText(name + ".json"));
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

// The DXF text of a drawing; its reference is the JSON file of the same base name.
std::string drawingText(const std::string& name)
{
    return fixtureText(name + ".dxf");
}

// Curves whose box (that of their polyline, which may fall short of the
// curve) is farther than reach are passed over.
double distanceToCurves(const Pnt2D& p, const std::vector<CurvePtr>& curves, double reach)
{
    // Stays infinite when every curve is out of reach or reports no closest point, so the caller's
    // ASSERT_LE fails rather than passing by default.
    double best = std::numeric_limits<double>::infinity();
    for (const CurvePtr& crv : curves) {
        // The box is grown by reach on each side before the test, so a curve whose true path
        // bulges past its polyline's box is still measured when the point is near it.
        const BoundBox box = crv->getBoundBox();
        if (p.x < box.xmin - reach || p.x > box.xmax + reach || p.y < box.ymin - reach ||
            p.y > box.ymax + reach)
            continue;
        const ClosestPointResult closest = crv->closestPoint(p.x, p.y);
        // A closest-point search that reports failure is ignored, not counted as distance 0.
        if (closest.status)
            best = std::min(best, closest.distance);
    }
    return best;
}

// Projects p onto the chord and clamps the parameter to [0, 1]. For example a = (0, 0), b = (2,
// 0), p = (3, 1) gives t = 6 / 4 = 1.5, clamped to 1, so the distance is measured to (2, 0) and is
// sqrt 2. A chord of zero length measures to a.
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

// Runs start every 16 points and take up to 17, so neighbouring runs share their end vertex and no
// chord is lost. A path of 40 points gives runs over points 0 to 16, 16 to 32 and 32 to 39. A path
// of 33 points ends with a one-point run that holds no chord. An empty path adds nothing.
Runs runsOf(const std::vector<std::vector<Pnt2D>>& paths)
{
    Runs runs;
    for (const std::vector<Pnt2D>& path : paths) {
        for (std::size_t i = 0; i < path.size(); i += 16) {
            runs.runs.emplace_back(path.begin() + i, path.begin() + std::min(i + 17, path.size()));
            // The box is seeded with the run's first point and then grown over every point of the
            // run.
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
    // Starting from the first point gives a one-point run a distance even though it has no chord.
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
        // Each term is zero when p lies within the box's span on that axis, so a point inside the
        // box has box distance 0. A box distance never exceeds the distance to any chord of its
        // run.
        const double dx = std::max({box.xmin - p.x, p.x - box.xmax, 0.0});
        const double dy = std::max({box.ymin - p.y, p.y - box.ymax, 0.0});
        boxDistances.push_back(std::hypot(dx, dy));
    }
    const auto nearest = std::min_element(boxDistances.begin(), boxDistances.end());
    // The nearest box's run gives a finite bound at once, so the loop below measures only the runs
    // whose boxes are nearer than it. Because a box distance never exceeds its run's distance, the
    // runs skipped cannot hold a nearer chord.
    double best = distanceToRun(p, runs.runs[nearest - boxDistances.begin()]);
    for (std::size_t r = 0; r < runs.runs.size(); ++r)
        if (boxDistances[r] < best)
            best = std::min(best, distanceToRun(p, runs.runs[r]));
    return best;
}

// The model's segments in their stored order, each given by its curve.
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
    // The exact set of segment names the import must give; the empty name stands for segments that
    // have none.
    std::set<std::string> names;
    // What the import reports it passed over, by reason, with counts; an empty map means nothing
    // was skipped.
    std::map<std::string, int> skipped;
    int insUnits;
};

} // namespace

TEST(DxfDrawing, EzdxfDrawingsImportOntoTheirTrueCurves)
{
    using CT = CurveType;
    // A count of zero requires that kind to be absent. For example, an ellipse may be read neither
    // as a circle or arc nor as a quadratic Bézier. Kinds that are not listed are not checked.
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
        // The drawing is read twice: DxfDrawing's reading gives the raw curves with their kinds,
        // and DxfImport below builds the same text into a model.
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
        // The whole map is compared, so an extra reason or a different count fails.
        EXPECT_EQ(result.skipped, c.skipped);
        EXPECT_EQ(result.insUnits, c.insUnits);
        std::set<std::string> names;
        for (const SegmentPtr& seg : model.getSegments())
            names.insert(seg->getName());
        EXPECT_EQ(names, c.names);

        const Truth truth = truthOf(c.name);
        // Both directions share this tolerance, which is relative to the drawing's size.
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
        // Each imported curve is sampled at 33 parameters, k / 32 for k from 0 to 32, both ends
        // included.
        for (const CurvePtr& crv : curves)
            for (int k = 0; k <= 32; ++k) {
                const PntPtr p = crv->evalPoint(k / 32.0);
                ASSERT_LE(distanceToPaths(*p, runs), 2.0 * truth.flat + tol)
                    << toString(crv->getType()) << " at " << p->x << " " << p->y;
            }

        // circular counts the circles and arcs. Each must match a reference circle, and their
        // number must equal the number of reference circles.
        int circular = 0;
        for (const CurvePtr& crv : curves) {
            if (crv->getType() != CT::CIRCLE && crv->getType() != CT::CIRCLEARC)
                continue;
            ++circular;
            // The code takes the first control point as the centre and measures the radius to the
            // second.
            const std::vector<PntPtr> pts = crv->getCtrlPoints();
            const double radius = Pnt2D::euclidiandistance(*pts[0], *pts[1]);
            const bool known = std::any_of(
                truth.circles.begin(), truth.circles.end(), [&](const std::array<double, 3>& e) {
                    // A bound of 1e-12 times size allows only rounding, so centres and radii must
                    // be the ones ezdxf holds.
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

namespace {

// A drawing of the given entity and block groups ("code\nvalue\n" pairs).
std::string drawing(const std::string& entities, const std::string& blocks = "")
{
    // A BLOCKS section is always written, even an empty one, ahead of ENTITIES, and then the
    // end-of-file group. Each group is a code line followed by a value line.
    return "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities +
           "0\nENDSEC\n0\nEOF\n";
}

std::string block(const std::string& name, const std::string& entities)
{
    // The block's base point, codes 10 and 20, is (0, 0).
    return "0\nBLOCK\n2\n" + name + "\n10\n0\n20\n0\n" + entities + "0\nENDBLK\n";
}

// A LINE on layer 0 from (0, 0) to (1, 1): code 8 is the layer, 10 and 20 are the start, 11 and 21
// the end.
const std::string LINE = "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n";

} // namespace

TEST(DxfDrawing, DamagedDrawingsAreRefusedWithWhatAndWhereLeavingTheModelUntouched)
{
    // Degree 2 (code 71) with 3 control points (code 73). Such a spline needs 3 + 2 + 1 = 6 knots,
    // so the first spline case, which gives 5, must be refused.
    const std::string spline =
        "0\nSPLINE\n71\n2\n73\n3\n10\n0\n20\n0\n10\n1\n20\n1\n10\n2\n20\n0\n";
    const std::string cases[][2] = {
        {"", "without the end-of-file group"},
        {drawing(LINE).substr(0, 60), "without the end-of-file group"},
        {"AutoCAD Binary DXF\r\n\x1a", "binary DXF"},
        {"0\nSECTION\n2\nENTITIES\nten\nLINE\n", "line 5: a group code is expected"},
        {"0\nSECTION\n2\nENTITIES\n0", "line 5: group code 0 has no value line"},
        {"0\nLINE\n0\nEOF\n", "line 1: a section (0 / SECTION)"},
        {"0\nSECTION\n2\nENTITIES\n" + LINE + "0\nEOF\n", "section has no end"},
        {drawing("0\nLINE\n10\n1.5mm\n20\n0\n11\n1\n21\n1\n"),
         "line 13: group code 10 needs a number, not \"1.5mm\""},
        {drawing("0\nLINE\n10\nnan\n20\n0\n11\n1\n21\n1\n"), "group code 10 needs a number"},
        {drawing("0\nLINE\n10\n0\n20\n0\n"), "line 11: LINE has no group code 11"},
        {drawing("0\nLWPOLYLINE\n70\n1.5\n10\n0\n20\n0\n10\n1\n20\n0\n"), "needs a whole number"},
        {drawing("0\nLINE\n10\n1e13\n20\n0\n11\n1\n21\n1\n"), "beyond 1e12"},
        {drawing("0\nLWPOLYLINE\n20\n1\n10\n0\n"), "before its first x coordinate"},
        {drawing("0\nPOLYLINE\n70\n0\n0\nVERTEX\n10\n0\n20\n0\n"), "POLYLINE has no end"},
        {drawing(spline + "72\n5\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n"), "5 knots where"},
        {drawing(spline + "72\n6\n40\n0\n40\n0\n40\n1\n40\n0\n40\n1\n40\n1\n"),
         "its knots decrease"},
        {drawing(spline + "72\n6\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n41\n1\n41\n0\n41\n1\n"),
         "weight that is not positive"},
        {drawing("0\nSPLINE\n71\n2\n73\n2\n10\n0\n20\n0\n10\n1\n"), "1 y coordinates"},
        {drawing("0\nINSERT\n2\nNOWHERE\n10\n0\n20\n0\n"),
         "INSERT places block \"NOWHERE\", which the drawing does not define"},
        {drawing("0\nINSERT\n2\nLOOP\n10\n0\n20\n0\n",
                 block("LOOP", LINE + "0\nINSERT\n2\nloop\n10\n1\n20\n0\n")),
         "more than 16 deep"},
        {drawing("0\nINSERT\n2\nB\n10\n0\n20\n0\n41\n0\n", block("B", LINE)), "scale factor of 0"},
        {drawing("0\nINSERT\n2\nB\n10\n0\n20\n0\n70\n1000\n71\n1000\n", block("B", LINE)),
         "1000 columns and 1000 rows"},
        {drawing("0\nINSERT\n2\nB2\n10\n0\n20\n0\n70\n100\n",
                 block("B0", LINE) + block("B1", "0\nINSERT\n2\nB0\n10\n0\n20\n0\n70\n100\n") +
                     block("B2", "0\nINSERT\n2\nB1\n10\n0\n20\n0\n70\n100\n")),
         "more than 100000 curves"},
        {drawing("", "0\nBLOCK\n2\nB\n10\n0\n20\n0\n" + LINE), "\"B\" has no end (ENDBLK)"},
        {drawing("", block("B", LINE) + block("b", LINE)), "second block of that name"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(message);
        // Each case starts from a model that holds one imported LINE, so a refused import must
        // leave an existing segment untouched and not merely leave an empty model.
        AppModel model(nullptr, nullptr, nullptr);
        ASSERT_TRUE(DxfImport::fromText(drawing(LINE), model).status);
        const std::vector<SegmentPtr> before = model.getSegments();
        // The end point's value is copied. before holds the same segment pointers as the model, so
        // only this copy shows a change made in place to the shared point.
        const Pnt2D end = *before[0]->getPntEnd();
        const DxfImport::Result result = DxfImport::fromText(text, model);
        EXPECT_FALSE(result.status);
        EXPECT_NE(result.message.find(message), std::string::npos) << result.message;
        EXPECT_EQ(model.getSegments(), before);
        EXPECT_EQ(*before[0]->getPntEnd(), end);
    }
}

TEST(DxfDrawing, LayerNamesBecomeValidEntityNames)
{
    // "0" and a name of blanks give no name. Blanks at either end are trimmed. Quotes, backslashes
    // and tabs become underscores. Names of the form segment_N or region_N get "layer " in front.
    // Names are cut to 64 characters, not bytes: 63 x's and one two-byte ä make 65 bytes and are
    // kept.
    const std::string cases[][2] = {
        {"0", ""},
        {"walls", "walls"},
        {"  padded  ", "padded"},
        {"W\\U+00E4nde", "Wände"},
        {"W\xE4nde", "Wände"},
        {"say \"hi\"\\now", "say _hi__now"},
        {"tab\there", "tab_here"},
        {"segment_12", "layer segment_12"},
        {"region_0", "layer region_0"},
        {std::string(70, 'x'), std::string(64, 'x')},
        {std::string(63, 'x') + "\xC3\xA4\xC3\xA4", std::string(63, 'x') + "\xC3\xA4"},
        {"   ", ""},
    };
    for (const auto& [layer, name] : cases)
        EXPECT_EQ(DxfDrawing::nameOfLayer(layer), name) << layer;
}

TEST(DxfDrawing, EntityLinesAndSkippedKindsAreReported)
{
    const std::string text =
        drawing(LINE + "0\nTEXT\n1\nnote\n0\nLINE\n10\n5\n20\n5\n11\n5\n21\n5\n" +
                    "0\nCIRCLE\n10\n0\n20\n0\n40\n1\n210\n1\n220\n0\n230\n0\n" +
                    "0\nINSERT\n2\nB\n10\n0\n20\n0\n70\n2\n71\n3\n44\n10\n45\n10\n",
                block("B", "0\nTEXT\n1\nx\n" + LINE));
    const DxfDrawing::Reading reading = DxfDrawing::fromText(text);
    ASSERT_TRUE(reading.status) << reading.message;
    // 1 TEXT among the entities plus the block's TEXT in each of its 6 copies.
    EXPECT_EQ(reading.skipped.at("TEXT"), 7);
    // The CIRCLE's extrusion direction (210, 220, 230) is (1, 0, 0), so the circle does not lie in
    // the drawing plane.
    EXPECT_EQ(reading.skipped.at("CIRCLE (not in the drawing plane)"), 1);
    // The point line and the six copies of the block's line, 2 columns by 3 rows.
    ASSERT_EQ(reading.curves.size(), 8u);
    // A curve reports the line of its entity's 0 group.
    EXPECT_EQ(reading.curves[0].line, 37);
    EXPECT_EQ(reading.curves[1].line, 53);
    // A copy from a block reports the line of the INSERT that placed it, not the line of the
    // block's entity.
    EXPECT_EQ(reading.curves[7].line, 77);
    std::set<std::pair<double, double>> starts;
    for (std::size_t k = 2; k < 8; ++k)
        starts.insert({reading.curves[k].pts[0].x, reading.curves[k].pts[0].y});
    EXPECT_EQ(starts, (std::set<std::pair<double, double>>{
                          {0, 0}, {10, 0}, {0, 10}, {10, 10}, {0, 20}, {10, 20}}));
}
