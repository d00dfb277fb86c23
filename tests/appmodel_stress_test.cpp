#include "appmodel.h"
#include "appview.h"
#include "curvecollector.h"
#include "curvereshape.h"
#include "mesh/meshpatch.h"
#include "mesh/meshsegment.h"
#include "support/meshinvariants.h"
#include "support/modelcompare.h"
#include "support/modelcopy.h"
#include "support/recordingmessenger.h"
#include "support/segmentscan.h"
#include "support/soundmodel.h"
#include "undohistory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

// Random sequences of what a user can do through the model and the view:
// draw curves click by click, select, intersect, join, create regions,
// delete, reshape, subdivide and mesh, now and then undo and redo. After every
// step the model must still hold only sound entities; every command that
// changed the model is one step of the undo history, and undoing or redoing
// it gives back exactly the model as it was. At the end the whole history is
// undone back to the empty model and redone again. KARVEL_STRESS_SEEDS and KARVEL_STRESS_FIRST_SEED
// widen the run when hunting for faults.
namespace {

constexpr int STEPS_PER_RUN = 60;

int envOr(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text != nullptr ? std::atoi(text) : fallback;
}

class ModelStress {
  public:
    explicit ModelStress(unsigned seed) : rng(seed) {}

    void run()
    {
        for (int step = 0; step < STEPS_PER_RUN; ++step) {
            const std::string action = doRandomAction();
            SCOPED_TRACE("step " + std::to_string(step) + ": " + action);
            checkInvariants();
            if (action != "undo" && action != "redo")
                recordStep(action);
            if (::testing::Test::HasFailure())
                return;
        }
        undoAndRedoEverything();
    }

  private:
    double uniform(double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(rng); }
    int pick(int n) { return std::uniform_int_distribution<>(0, n - 1)(rng); }
    bool chance(double p) { return uniform(0.0, 1.0) < p; }

    // A point near something a user would click: a grid value, a point on
    // or at the end of an existing segment, close to the last click, or a
    // free point at a tiny or a large scale.
    Pnt2D randomClick()
    {
        const auto& segments = model.getSegments();
        switch (pick(8)) {
        case 0:
        case 1:
            return {std::round(uniform(-20, 20)), std::round(uniform(-20, 20))};
        case 2:
            if (!segments.empty())
                return *segments[pick(segments.size())]->evalPoint(uniform(0, 1));
            break;
        case 3:
            if (!segments.empty()) {
                const auto& pts = segments[pick(segments.size())]->getPolylinePts();
                return *pts[pick(pts.size())];
            }
            break;
        case 4: {
            const double eps = std::pow(10.0, -uniform(2, 8));
            return {lastClick.x + uniform(-eps, eps), lastClick.y + uniform(-eps, eps)};
        }
        case 5:
            return {uniform(-1e-4, 1e-4), uniform(-1e-4, 1e-4)};
        case 6:
            return {uniform(-1e5, 1e5), uniform(-1e5, 1e5)};
        default:
            break;
        }
        return {uniform(-20, 20), uniform(-20, 20)};
    }

    Pnt2D click()
    {
        lastClick = randomClick();
        return lastClick;
    }

    double randomTol()
    {
        static const double tols[] = {1e-4, 0.01, 0.1, 0.5};
        return tols[pick(4)];
    }

    // states[at] is a copy of the model as the history's present step left it.
    void recordStep(const std::string& action)
    {
        if (!history.record(action, model)) {
            SCOPED_TRACE("no step recorded, so the model must be unchanged");
            ModelComparison::expectSame(*states[at], model);
            return;
        }
        states.resize(at + 1);
        states.push_back(copyOfModel(model));
        ++at;
        EXPECT_EQ(history.undoName(), action);
        EXPECT_FALSE(history.canRedo());
    }

    std::string undo()
    {
        EXPECT_EQ(history.undo(model), at > 0);
        if (at > 0)
            --at;
        meshedBy.clear();
        ModelComparison::expectSame(*states[at], model);
        return "undo";
    }

    std::string redo()
    {
        EXPECT_EQ(history.redo(model), at + 1 < states.size());
        if (at + 1 < states.size())
            ++at;
        meshedBy.clear();
        ModelComparison::expectSame(*states[at], model);
        return "redo";
    }

    void undoAndRedoEverything()
    {
        while (at > 0 && !::testing::Test::HasFailure()) {
            SCOPED_TRACE("undoing back to step " + std::to_string(at - 1));
            undo();
        }
        EXPECT_FALSE(history.canUndo());
        EXPECT_TRUE(model.isEmpty());
        EXPECT_TRUE(model.getPatches().empty());
        while (at + 1 < states.size() && !::testing::Test::HasFailure()) {
            SCOPED_TRACE("redoing step " + std::to_string(at + 1));
            redo();
        }
        EXPECT_FALSE(history.canRedo());
    }

    std::string doRandomAction()
    {
        switch (pick(14)) {
        case 0:
        case 1:
        case 2:
            return drawCurve();
        case 3: {
            const Pnt2D p = click();
            view.selectPick(p.x, p.y, randomTol(), chance(0.7));
            return "pick";
        }
        case 4: {
            const Pnt2D a = click();
            const Pnt2D b = randomClick();
            view.selectFence(std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y),
                             std::max(a.y, b.y), chance(0.5));
            return "fence";
        }
        case 5:
            model.intersectSelectedSegments();
            return "intersect";
        case 6:
            model.joinSelectedSegments();
            return "join";
        case 7:
            model.createPatch();
            return "create region";
        case 8:
            if (chance(0.3)) {
                view.delSelectEntities();
                return "delete";
            }
            view.unselectAll();
            return "unselect";
        case 9:
            return reshapeCurve();
        case 12:
            return undo();
        case 13:
            return redo();
        case 10:
            meshSegment.setNumberOfSubdivisions(1 + pick(8));
            meshSegment.setSubdivisionRatio(chance(0.5) ? 1.0 : uniform(0.2, 5.0));
            model.applySdvToSelectedSegments();
            return "subdivide";
        default:
            return meshRegions();
        }
    }

    std::string drawCurve()
    {
        static const CurveType kinds[] = {CurveType::LINE,       CurveType::POLYLINE,
                                          CurveType::QUADBEZIER, CurveType::CUBICBEZIER,
                                          CurveType::CIRCLE,     CurveType::CIRCLEARC};
        const CurveType kind = kinds[pick(6)];
        const double tol = randomTol();
        collector.setCurveType(kind);
        collector.startCollection();
        const int polylineClicks = 2 + pick(5);
        for (int clicks = 0; clicks < 12; ++clicks) {
            const Pnt2D p = click();
            collector.insertCtrlPoint(p.x, p.y, tol);
            const bool done =
                collector.isUnlimited() ? clicks + 1 >= polylineClicks : collector.hasFinished();
            if (done && collector.hasFinished()) {
                collector.endCollection(tol);
                return "draw " + toString(kind);
            }
        }
        collector.reset();
        return "abandon " + toString(kind);
    }

    std::string reshapeCurve()
    {
        const auto& segments = model.getSegments();
        if (segments.empty())
            return "reshape nothing";
        const double tol = randomTol();
        const Pnt2D on = *segments[pick(segments.size())]->evalPoint(uniform(0, 1));
        const CurvePtr curve = view.selectReshapeCurve(on.x, on.y, tol);
        if (curve == nullptr)
            return "reshape missed";
        reshape.startReshape(curve);
        if (reshape.setCtrlPointId(pick(curve->getNumberOfReshapeCtrlPoints()))) {
            const Pnt2D to = click();
            reshape.changeCtrlPoint(to.x, to.y, tol);
        }
        reshape.reset();
        return "reshape " + toString(curve->getType());
    }

    std::string meshRegions()
    {
        const int code = 1 + pick(3);
        if (chance(0.5)) {
            for (const PatchPtr& patch : model.getPatches())
                patch->setSelected(true);
        }
        std::map<Patch*, std::vector<PntPtr>> before;
        for (const PatchPtr& patch : model.getPatches())
            before[patch.get()] = patch->getMesh().points;
        meshPatch.setMeshGenerator(code);
        model.applyMeshToSelectedPatches();
        for (const PatchPtr& patch : model.getPatches())
            if (patch->getMesh().points != before[patch.get()])
                meshedBy[patch.get()] = code;
        return "mesh with generator " + std::to_string(code);
    }

    // The view asks only the segments its index names near a place; after
    // every step that must still give the answers of a scan of all segments.
    // The places come from their own generator, so that the commands run the
    // same with or without this check.
    void checkSnapEqualsScan()
    {
        const auto& segments = model.getSegments();
        if (segments.empty())
            return;
        const double keptTol = model.getCurrTol();
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        for (int query = 0; query < 4; ++query) {
            const SegmentPtr& near =
                segments[static_cast<size_t>(unit(queryRng) * segments.size())];
            const Pnt2D on = *near->evalPoint(unit(queryRng));
            const double tol = std::pow(10.0, -4.0 * unit(queryRng));
            const double x = on.x + tol * (2.0 * unit(queryRng) - 1.0);
            const double y = on.y + tol * (2.0 * unit(queryRng) - 1.0);
            const AppView::SnapResult snapped = view.snapToSegment(x, y, tol);
            const AppView::SnapResult scanned = scanNearestSegment(model, x, y, tol).snap;
            EXPECT_EQ(snapped.snapped, scanned.snapped);
            EXPECT_EQ(snapped.x, scanned.x);
            EXPECT_EQ(snapped.y, scanned.y);
        }
        model.setCurrTol(keptTol);
    }

    void checkInvariants()
    {
        ASSERT_TRUE(isSoundModel(model));
        // A transfinite map may fold over on a concave region by its nature;
        // a Delaunay mesh must always be sound and cover the region.
        for (const PatchPtr& patch : model.getPatches()) {
            const PatchMesh mesh = patch->getMesh();
            if (!mesh.points.empty() &&
                meshedBy[patch.get()] == MeshGenerator::DELAUNAY_TRIANGULATION) {
                EXPECT_TRUE(
                    isValidMeshCovering(mesh.points, mesh.elements, patch->getMeshBdryPoints()));
            }
        }
        checkSnapEqualsScan();
    }

    std::mt19937 rng;
    std::mt19937 queryRng{1305};
    Pnt2D lastClick{0.0, 0.0};
    std::map<Patch*, int> meshedBy;
    RecordingMessenger messenger;
    MeshSegment meshSegment;
    MeshPatch meshPatch;
    AppModel model{&messenger, &meshSegment, &meshPatch};
    CurveReshape reshape{&model};
    AppView view{&model, &reshape};
    CurveCollector collector{&model};
    UndoHistory history{model};
    std::vector<std::unique_ptr<AppModel>> states = [] {
        std::vector<std::unique_ptr<AppModel>> start;
        start.push_back(std::make_unique<AppModel>(nullptr, nullptr, nullptr));
        return start;
    }();
    std::size_t at = 0;
};

} // namespace

TEST(ModelStress, RandomCommandSequencesKeepTheModelSound)
{
    const int first = envOr("KARVEL_STRESS_FIRST_SEED", 1);
    const int count = envOr("KARVEL_STRESS_SEEDS", 100);
    for (int seed = first; seed < first + count; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ModelStress(static_cast<unsigned>(seed)).run();
        if (HasFailure())
            return;
    }
}
