#include "model/appmodel.h"
#include "model/appview.h"
#include "support/modelcompare.h"
#include "support/meshedsquare.h"
#include "support/modelcopy.h"
#include "support/modelroundtrip.h"
#include "support/modelsession.h"
#include "support/segmentscan.h"
#include "support/soundmodel.h"
#include "io/modelfile.h"
#include "io/undohistory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

// Random sequences of what a user can do through the model and the view (the
// session the fuzz target also gives), now and then undo and redo. After every
// step the model must still hold only sound entities and come back the same
// from its model file; every command that changed the model is one step of
// the undo history, and undoing or redoing it gives back exactly the model as
// it was. At the end the whole history is undone back to the empty model and
// redone again. KARVEL_STRESS_SEEDS, KARVEL_STRESS_FIRST_SEED,
// KARVEL_STRESS_MESHED_SEEDS and KARVEL_STRESS_STEPS widen the run when
// hunting for faults.
namespace {

int envOr(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text != nullptr ? std::atoi(text) : fallback;
}

const int STEPS_PER_RUN = envOr("KARVEL_STRESS_STEPS", 60);

// The session's choices from a seeded generator.
class RandomChoices : public SessionChoices {
  public:
    explicit RandomChoices(unsigned seed) : rng(seed) {}

    int below(int n) override { return std::uniform_int_distribution<>(0, n - 1)(rng); }
    double unit() override { return std::uniform_real_distribution<>(0.0, 1.0)(rng); }

  private:
    std::mt19937 rng;
};

class ModelStress {
  public:
    explicit ModelStress(unsigned seed) : choices(seed) {}

    // The history starts from the model with a large meshed square in it.
    void startMeshed(int parts)
    {
        addMeshedSquare(model, 5.0, 5.0, 30.0, parts);
        history.clear(model);
        states.front() = copyOfModel(model);
    }

    void run(int steps = STEPS_PER_RUN)
    {
        for (int step = 0; step < steps; ++step) {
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
    // Now and then an undo or a redo, otherwise a command of the session.
    std::string doRandomAction()
    {
        if (choices.below(7) != 0)
            return session.doCommand();
        return choices.flag() ? undo() : redo();
    }

    // states[at] is a copy of the model as the history's present step left it.
    void recordStep(const std::string& action)
    {
        if (!history.record(action, model)) {
            SCOPED_TRACE("no step recorded, so the model must be unchanged");
            ModelComparison::expectSame(*states[at], model);
            return;
        }
        // A changed model must come back the same from its file; one that
        // did not change was checked when it last did.
        EXPECT_EQ(findRoundTripFault(model), "");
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
        ModelComparison::expectSame(*states[at], model);
        return "undo";
    }

    std::string redo()
    {
        EXPECT_EQ(history.redo(model), at + 1 < states.size());
        if (at + 1 < states.size())
            ++at;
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
        ModelComparison::expectSame(*states.front(), model);
        while (at + 1 < states.size() && !::testing::Test::HasFailure()) {
            SCOPED_TRACE("redoing step " + std::to_string(at + 1));
            redo();
        }
        EXPECT_FALSE(history.canRedo());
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
        // The model's invariants include that every generated mesh is sound.
        ASSERT_TRUE(isSoundModel(model));
        checkSnapEqualsScan();
        checkFrozenEqualsCapture();
    }

    // The history freezes only the entities whose stamps changed: what it
    // has frozen must be the model as a capture of it all sees it.
    void checkFrozenEqualsCapture()
    {
        EXPECT_TRUE(history.snapshotOf(model)->document().value ==
                    ModelFile::capture(model, Grid()))
            << "an entity changed without a new stamp";
    }

    RandomChoices choices;
    ModelSession session{choices};
    AppModel& model = session.getModel();
    AppView& view = session.getView();
    std::mt19937 queryRng{1305};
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

// The same around a meshed square of 20,164 elements that the commands may
// cut, subdivide, mesh again or delete: the steps share its pieces, and undo
// and redo must still give back each state exactly.
TEST(ModelStress, RandomCommandSequencesAroundALargeMeshUndoExactly)
{
    const int first = envOr("KARVEL_STRESS_FIRST_SEED", 1);
    const int count = envOr("KARVEL_STRESS_MESHED_SEEDS", 1);
    for (int seed = first; seed < first + count; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ModelStress stress(static_cast<unsigned>(seed));
        stress.startMeshed(142);
        stress.run(8);
        if (HasFailure())
            return;
    }
}
