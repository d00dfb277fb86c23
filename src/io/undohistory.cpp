/*
 * Keeps every state in a deque with `current` at the present one: recording drops any redo states
 * and appends a snapshot frozen against the present, undo and redo rebuild the model from a
 * neighbour through ModelFile, and trimming drops states from the front. Each of these keeps
 * `bytes` in step: every state's list bytes, plus the first state's pieces and each later state's
 * new pieces.
 */
#include "io/undohistory.h"

#include "model/appmodel.h"
#include "io/modelfile.h"

#include <utility>

UndoHistory::UndoHistory(const AppModel& model, std::size_t byteBudget) : byteBudget(byteBudget)
{
    clear(model);
}

std::size_t UndoHistory::listBytesOf(const State& state)
{
    return sizeof(State) + state.name.capacity() + state.model->listBytes();
}

std::uint64_t UndoHistory::presentSerial() const
{
    return states.empty() ? 0 : states[current].model->serial;
}

UndoHistory::Snapshot UndoHistory::snapshotOf(const AppModel& model)
{
    return freezer.freeze(model, presentSerial());
}

void UndoHistory::clear(const AppModel& model)
{
    states.clear();
    // The states are cleared first, so the snapshot's basis is serial 0, and all its pieces are
    // counted.
    Snapshot start = snapshotOf(model);
    const std::size_t pieceBytes = start->pieceBytes;
    states.push_back({std::string(), std::move(start), pieceBytes});
    current = 0;
    bytes = listBytesOf(states.front()) + pieceBytes;
}

bool UndoHistory::record(const std::string& name, const AppModel& model)
{
    return record(name, snapshotOf(model));
}

bool UndoHistory::record(const std::string& name, Snapshot snapshot)
{
    const FrozenModel& present = *states[current].model;
    if (snapshot->sameModel(present))
        return false;
    const std::size_t newBytes =
        snapshot->basis == present.serial ? snapshot->freshBytes : snapshot->bytesNotIn(present);
    dropRedo();
    states.push_back({name, std::move(snapshot), newBytes});
    ++current;
    bytes += listBytesOf(states.back()) + newBytes;
    keepWithinBudget();
    return true;
}

std::string UndoHistory::undoName() const
{
    return canUndo() ? states[current].name : std::string();
}

std::string UndoHistory::redoName() const
{
    return canRedo() ? states[current + 1].name : std::string();
}

bool UndoHistory::undo(AppModel& model)
{
    return canUndo() && install(current - 1, model);
}

bool UndoHistory::redo(AppModel& model)
{
    return canRedo() && install(current + 1, model);
}

// The states are the history's own, so building one back cannot fail short
// of a fault in the model file; the model is then left as it is.
bool UndoHistory::install(std::size_t index, AppModel& model)
{
    const FrozenModel& state = *states[index].model;
    const FrozenModel::Document doc = state.document();
    ModelFile::Reading reading = ModelFile::build(doc.value);
    // On failure this returns before `current` moves and before the freezer adopts anything, so
    // the history stays as it was.
    if (!reading.status)
        return false;
    ModelFile::install(std::move(reading.content), model, nullptr);
    freezer.adopt(state, doc.patchEntries, model);
    current = index;
    return true;
}

void UndoHistory::dropRedo()
{
    while (canRedo()) {
        bytes -= listBytesOf(states.back()) + states.back().newBytes;
        states.pop_back();
    }
}

// The second state's pieces that the first one has stay counted; the first
// state's others go.
void UndoHistory::keepWithinBudget()
{
    while (bytes > byteBudget && current > 0) {
        // Dropping state 0 makes state 1 first, so its whole pieces are counted instead of its new
        // ones: with pieces of 10, then 4 new out of 6, the piece total goes from 10 + 4 to 6.
        bytes -= listBytesOf(states[0]) + states[0].model->pieceBytes + states[1].newBytes;
        bytes += states[1].model->pieceBytes;
        states.pop_front();
        --current;
    }
}
