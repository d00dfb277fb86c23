#ifndef UNDOHISTORY_H
#define UNDOHISTORY_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class AppModel;

// The undo and redo lists of a model. The history keeps a snapshot of the
// model after every step (the model file's in-memory form, packed as CBOR),
// so that undoing a step installs the snapshot taken before it and redoing
// installs the one taken after it: the same segments, shared points, regions,
// subdivisions and meshes, as new objects. The grid is not part of a step.
//
// Memory: the snapshots, names and bookkeeping of all kept states add up to
// at most the byte budget; when a new step goes over it, the oldest steps are
// forgotten first. The present state is always kept, so a single snapshot
// larger than the budget leaves nothing to undo.
class UndoHistory {
  public:
    // Room for 100 steps of a model whose snapshot takes 2.5 MiB.
    static constexpr std::size_t BYTE_BUDGET = std::size_t{256} << 20;

    explicit UndoHistory(const AppModel& model, std::size_t byteBudget = BYTE_BUDGET);

    // Forgets every step; the model as it is becomes the starting point.
    void clear(const AppModel& model);

    using Snapshot = std::vector<std::uint8_t>;
    // The packed snapshot of the model that the history keeps.
    static Snapshot snapshotOf(const AppModel& model);

    // Called after a command: when the model differs from the state of the
    // last step, records the change as one step with the given name, drops
    // the redo list and returns true. A command that changed nothing records
    // nothing. The snapshot, when given, is the model's as snapshotOf takes
    // it.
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
        Snapshot snapshot;
    };

    static std::size_t sizeOf(const State& state);
    bool install(std::size_t index, AppModel& model);
    void dropRedo();
    void keepWithinBudget();

    std::size_t byteBudget;
    std::deque<State> states;
    std::size_t current = 0;
    std::size_t bytes = 0;
};

#endif
