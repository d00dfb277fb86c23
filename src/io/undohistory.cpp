#include "io/undohistory.h"

#include "model/appmodel.h"
#include "model/grid.h"
#include "io/jsontext.h"
#include "io/modelfile.h"

#include <utility>

UndoHistory::UndoHistory(const AppModel& model, std::size_t byteBudget) : byteBudget(byteBudget)
{
    clear(model);
}

// The grid is left out: captured with fixed default settings, it never makes
// two snapshots differ.
UndoHistory::Snapshot UndoHistory::snapshotOf(const AppModel& model)
{
    Snapshot snapshot = JsonValue::to_cbor(ModelFile::capture(model, Grid()));
    snapshot.shrink_to_fit();
    return snapshot;
}

std::size_t UndoHistory::sizeOf(const State& state)
{
    return sizeof(State) + state.name.size() + state.snapshot.size();
}

void UndoHistory::clear(const AppModel& model)
{
    states.clear();
    states.push_back({std::string(), snapshotOf(model)});
    current = 0;
    bytes = sizeOf(states.front());
}

bool UndoHistory::record(const std::string& name, const AppModel& model)
{
    return record(name, snapshotOf(model));
}

bool UndoHistory::record(const std::string& name, Snapshot snapshot)
{
    if (snapshot == states[current].snapshot)
        return false;
    dropRedo();
    states.push_back({name, std::move(snapshot)});
    ++current;
    bytes += sizeOf(states.back());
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

// The snapshots are the history's own, so reading one back cannot fail short
// of a fault in the model file; the model is then left as it is.
bool UndoHistory::install(std::size_t index, AppModel& model)
{
    const JsonValue doc = JsonValue::from_cbor(states[index].snapshot, true, false);
    if (doc.is_discarded())
        return false;
    ModelFile::Reading reading = ModelFile::build(doc);
    if (!reading.status)
        return false;
    ModelFile::install(std::move(reading.content), model, nullptr);
    current = index;
    return true;
}

void UndoHistory::dropRedo()
{
    while (canRedo()) {
        bytes -= sizeOf(states.back());
        states.pop_back();
    }
}

void UndoHistory::keepWithinBudget()
{
    while (bytes > byteBudget && current > 0) {
        bytes -= sizeOf(states.front());
        states.pop_front();
        --current;
    }
}
