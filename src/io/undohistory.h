#ifndef UNDOHISTORY_H
#define UNDOHISTORY_H

#include "io/frozenmodel.h"
#include "io/modelfreezer.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

class AppModel;

// The undo and redo lists of a model. The history keeps the model as it was
// after every step, frozen (FrozenModel): undoing a step builds back the
// state before it and redoing the one after it, the same segments, shared
// points, regions, subdivisions and meshes, as new objects. The grid is not
// part of a step.
//
// A step costs what its command changed: the states share the pieces of the
// segments and regions that stayed as they were, and telling whether a
// command changed anything compares pieces by identity. Undo and redo build
// the whole model back.
//
// Memory: the pieces (each counted once however many states share it), the
// states' lists of them, names and bookkeeping add up to at most the byte
// budget; when a new step goes over it, the oldest steps are forgotten first.
// The present state is always kept, so a single state larger than the budget
// leaves nothing to undo.
class UndoHistory {
  public:
    static constexpr std::size_t BYTE_BUDGET = std::size_t{256} << 20;

    explicit UndoHistory(const AppModel& model, std::size_t byteBudget = BYTE_BUDGET);

    // Forgets every step; the model as it is becomes the starting point.
    void clear(const AppModel& model);

    using Snapshot = ModelFreezer::Frozen;
    // The model as it is now, frozen with the pieces of the last one shared.
    Snapshot snapshotOf(const AppModel& model);

    // Called after a command: when the model differs from the state of the
    // last step, records the change as one step with the given name, drops
    // the redo list and returns true. A command that changed nothing records
    // nothing. The snapshot, when given, is the model's as snapshotOf took it
    // after the command.
    bool record(const std::string& name, const AppModel& model);
    bool record(const std::string& name, Snapshot snapshot);

    bool canUndo() const { return current > 0; }
    bool canRedo() const { return current + 1 < states.size(); }
    // The name of the step that undo would take back, or redo would do again;
    // empty when there is none.
    std::string undoName() const;
    std::string redoName() const;

    // Puts the model back as it was before the last step, or after the next
    // undone one. False, with the model untouched, when there is no such step.
    bool undo(AppModel& model);
    bool redo(AppModel& model);

    std::size_t undoCount() const { return current; }
    std::size_t redoCount() const { return states.size() - 1 - current; }
    std::size_t byteSize() const { return bytes; }

  private:
    struct State {
        // The step that led to this state; empty for the starting point.
        std::string name;
        Snapshot model;
        // The bytes of the pieces that the state before it does not have.
        std::size_t newBytes = 0;
    };

    // A state's own bytes, its pieces aside.
    static std::size_t listBytesOf(const State& state);
    std::uint64_t presentSerial() const;
    bool install(std::size_t index, AppModel& model);
    void dropRedo();
    void keepWithinBudget();

    std::size_t byteBudget;
    ModelFreezer freezer;
    std::deque<State> states;
    std::size_t current = 0;
    // The lists of all states, the pieces of the first state, and the new
    // pieces of each later one.
    std::size_t bytes = 0;
};

#endif
