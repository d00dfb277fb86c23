// The drawing export read back by ezdxf, an independent reader, and by our
// own reader: the same curves, kinds, points and names.

#include "curves/curvefactory.h"
#include "model/appmodel.h"
#include "io/dxfimport.h"
#include "io/dxfwriter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

void addCurve(AppModel& model, CurveType kind, const std::vector<Pnt2D>& pts,
              const std::string& name)
{
    // Each point is copied into its own shared object, so the new curve shares no point with
    // another curve.
    std::vector<PntPtr> own;
    for (const Pnt2D& p : pts)
        own.push_back(std::make_shared<Pnt2D>(p));
    const CurveBuild built = CurveFactory::build(kind, own);
    ASSERT_TRUE(built.status) << built.message;
    // setName below names the model's last segment, which the code takes to be the one just
    // inserted.
    ASSERT_TRUE(model.insertCurve(built.curve, AppModel::DIST_TOL));
    model.getSegments().back()->setName(name);
}

// One curve of every kind, with awkward numbers, names with characters a
// layer name writes otherwise, and no name.
void drawEveryKind(AppModel& model)
{
    using CT = CurveType;
    // 10 / 3 and -1e-7 have no short decimal form, so this line tests that coordinates are written
    // in their shortest round-trip form.
    addCurve(model, CT::LINE, {{0.1, 0.2}, {10.0 / 3.0, -1e-7}}, "edge");
    // A closed polyline repeats its first point at its end.
    addCurve(model, CT::POLYLINE, {{20, 0}, {30, 0}, {30, 10}, {20, 10}, {20, 0}}, "Wände");
    addCurve(model, CT::POLYLINE, {{40, 0}, {41.5, 2.25}, {43, -1}}, "");
    // Centre then a point on the circle: the radius is sqrt(2 + 1) = sqrt 3.
    addCurve(model, CT::CIRCLE, {{0, 20}, {std::sqrt(2.0), 21}}, "hole");
    // Centre (10, 20), start (13, 20), end (10, 17): radius 3, start angle 0°, end angle 270°.
    addCurve(model, CT::CIRCLEARC, {{10, 20}, {13, 20}, {10, 17}}, "a/b");
    addCurve(model, CT::QUADBEZIER, {{20, 20}, {25, 30}, {30, 20}}, "");
    addCurve(model, CT::CUBICBEZIER, {{40, 20}, {42, 30}, {48, 14}, {50, 22}}, "curved");
}

std::string exportPath(const std::string& test)
{
    return std::string(KARVEL_DXF_DRAWINGS) + "/export-" + test + ".dxf";
}

// Runs the Python read-back script on the file, collects everything it prints and expects exit
// status 0. A failed popen counts as status -1. Parsing without exceptions returns a discarded
// value when the output is not JSON, which the caller checks.
nlohmann::json readBack(const std::string& path)
{
    const std::string command =
        std::string(KARVEL_PYTHON3) + " " + KARVEL_SOURCE_DIR + "/tests/io/dxf_readback.py " + path;
    FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    // Reads in 4096-byte chunks until fread returns 0.
    for (std::size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    EXPECT_EQ(pipe ? pclose(pipe) : -1, 0) << out;
    return nlohmann::json::parse(out, nullptr, false);
}

Pnt2D pointOf(const nlohmann::json& xy)
{
    return {xy[0].get<double>(), xy[1].get<double>()};
}

std::vector<Pnt2D> ctrlOf(const Curve& crv)
{
    std::vector<Pnt2D> pts;
    for (const PntPtr& p : crv.getCtrlPoints())
        pts.push_back(*p);
    return pts;
}

void expectSamePoints(const std::vector<Pnt2D>& actual, const std::vector<Pnt2D>& expected,
                      double eps)
{
    // An eps of 0 demands exactly equal coordinates.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, eps);
        EXPECT_NEAR(actual[i].y, expected[i].y, eps);
    }
}

// The entity that ezdxf read holds the curve: points written in their
// shortest round-trip form come back exact; arc ends from the angles in
// degrees come back within rounding.
void expectEntityIsCurve(const nlohmann::json& entity, const Curve& crv)
{
    const std::vector<Pnt2D> ctrl = ctrlOf(crv);
    std::vector<Pnt2D> pts;
    // Circles and arcs carry no "pts", so the list stays empty for them.
    for (const auto& p : entity.value("pts", nlohmann::json::array()))
        pts.push_back(pointOf(p));
    const std::string type = entity["type"];
    switch (crv.getType()) {
    case CurveType::LINE:
        EXPECT_EQ(type, "LINE");
        return expectSamePoints(pts, ctrl, 0.0);
    case CurveType::POLYLINE: {
        EXPECT_EQ(type, "LWPOLYLINE");
        // The polyline is expected without its repeated closing point, so appending the first
        // point rebuilds the model's points. For the square, 4 points plus the first one again
        // make its 5.
        const bool closed = entity["closed"];
        EXPECT_EQ(closed, crv.isClosed());
        if (closed)
            pts.push_back(pts.front());
        return expectSamePoints(pts, ctrl, 0.0);
    }
    case CurveType::CIRCLE:
    case CurveType::CIRCLEARC: {
        EXPECT_EQ(type, crv.getType() == CurveType::CIRCLE ? "CIRCLE" : "ARC");
        const Pnt2D centre = pointOf(entity["center"]);
        const double radius = entity["radius"];
        EXPECT_EQ(centre, ctrl[0]);
        // The radius is computed from the control points, so it is compared within a tolerance
        // relative to its size.
        EXPECT_NEAR(radius, Pnt2D::euclidiandistance(ctrl[0], ctrl[1]), 1e-14 * radius);
        if (crv.getType() == CurveType::CIRCLE)
            return;
        // The point at the given angle in degrees: for the arc, 0° gives (13, 20) and 270° gives
        // (10, 17), equal to the model's ends within 1e-13 of the radius.
        const auto at = [&](double degrees) {
            const double rad = degrees * M_PI / 180.0;
            return centre + Pnt2D(std::cos(rad), std::sin(rad)) * radius;
        };
        return expectSamePoints({at(entity["start"]), at(entity["end"])}, {ctrl[1], ctrl[2]},
                                1e-13 * radius);
    }
    case CurveType::QUADBEZIER:
    case CurveType::CUBICBEZIER: {
        EXPECT_EQ(type, "SPLINE");
        const int degree = entity["degree"];
        EXPECT_EQ(degree, static_cast<int>(ctrl.size()) - 1);
        // Control-point-count zeros followed by as many ones: for the cubic, 0 0 0 0 1 1 1 1, a
        // clamped single span that is the Bézier curve itself.
        std::vector<double> clamped(ctrl.size(), 0.0);
        clamped.resize(2 * ctrl.size(), 1.0);
        EXPECT_EQ(entity["knots"].get<std::vector<double>>(), clamped);
        return expectSamePoints(pts, ctrl, 0.0);
    }
    case CurveType::NONE:
        FAIL();
    }
}

} // namespace

TEST(DxfWriter, EzdxfReadsTheModelsCurvesBack)
{
    AppModel model(nullptr, nullptr, nullptr);
    drawEveryKind(model);
    const std::string path = exportPath("ezdxf");
    ASSERT_TRUE(DxfWriter::writeFile(model, path).status);
    const nlohmann::json doc = readBack(path);
    // A discarded value means the script printed something other than JSON.
    ASSERT_FALSE(doc.is_discarded());
    EXPECT_EQ(doc["errors"].size(), 0u) << doc["errors"].dump();
    const nlohmann::json& entities = doc["entities"];
    const std::vector<SegmentPtr>& segments = model.getSegments();
    ASSERT_EQ(entities.size(), segments.size());
    // By position in segment order: an empty name is written on layer 0, "a/b" becomes "a_b", and
    // "Wände" is kept.
    const std::string layers[] = {"edge", "Wände", "0", "hole", "a_b", "0", "curved"};
    for (std::size_t k = 0; k < segments.size(); ++k) {
        SCOPED_TRACE(entities[k].dump());
        EXPECT_EQ(entities[k]["layer"].get<std::string>(), layers[k]);
        expectEntityIsCurve(entities[k], *segments[k]->getCurve());
    }
}

TEST(DxfWriter, ImportOfTheExportGivesTheSameCurves)
{
    AppModel model(nullptr, nullptr, nullptr);
    drawEveryKind(model);
    AppModel copy(nullptr, nullptr, nullptr);
    // The export goes through text, not a file, and straight into a second model.
    const DxfImport::Result result = DxfImport::fromText(DxfWriter::toText(model), copy);
    ASSERT_TRUE(result.status) << result.message;
    EXPECT_TRUE(result.skipped.empty());
    const std::vector<SegmentPtr>& before = model.getSegments();
    const std::vector<SegmentPtr>& after = copy.getSegments();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t k = 0; k < before.size(); ++k) {
        const Curve& crv = *before[k]->getCurve();
        const Curve& back = *after[k]->getCurve();
        SCOPED_TRACE(toString(crv.getType()));
        ASSERT_EQ(back.getType(), crv.getType());
        EXPECT_EQ(after[k]->getName(),
                  before[k]->getName() == "a/b" ? "a_b" : before[k]->getName());
        const std::vector<Pnt2D> ctrl = ctrlOf(crv);
        const std::vector<Pnt2D> backCtrl = ctrlOf(back);
        if (crv.getType() == CurveType::CIRCLE) {
            // A DXF circle has no start point: the copy starts at angle 0.
            EXPECT_EQ(backCtrl[0], ctrl[0]);
            EXPECT_NEAR(Pnt2D::euclidiandistance(backCtrl[0], backCtrl[1]),
                        Pnt2D::euclidiandistance(ctrl[0], ctrl[1]), 1e-14);
            continue;
        }
        // Arc ends are rebuilt from angles, so they differ within 1e-13. Lines, polylines and
        // Bézier control points must come back exact.
        expectSamePoints(backCtrl, ctrl, crv.getType() == CurveType::CIRCLEARC ? 1e-13 : 0.0);
    }
}
