/*
 * Saves a model to text with a grid set away from the defaults, reads the text back and installs
 * it into a fresh model and grid. It then compares in stages: whether the text opens, the grid
 * settings, a second save against the first, and the models entity by entity. Each stage returns
 * at once, so the message names the earliest fault.
 */
#include "support/modelroundtrip.h"

#include "model/appmodel.h"
#include "model/grid.h"
#include "io/modelfile.h"
#include "support/modelcompare.h"

#include <utility>

namespace {

// Settings apart from the defaults, so that the grid's way through the file
// is seen too.
Grid savedGrid()
{
    Grid grid;
    grid.setGridSpace(0.25, 2.5);
    grid.setSnapInfo(true);
    return grid;
}

} // namespace

std::string findRoundTripFault(const AppModel& model)
{
    const Grid grid = savedGrid();
    const std::string saved = ModelFile::toText(model, grid);
    ModelFile::Reading reading = ModelFile::fromText(saved);
    if (!reading.status)
        return "the saved model does not open: " + reading.message;
    AppModel reopened(nullptr, nullptr, nullptr);
    Grid reopenedGrid;
    ModelFile::install(std::move(reading.content), reopened, &reopenedGrid);
    // The grid goes into the saved text with the model, so its settings must come back equal
    // before the two saves can match.
    if (!(ModelFile::gridSettingsOf(reopenedGrid) == ModelFile::gridSettingsOf(grid)))
        return "the reopened grid has other settings";
    if (ModelFile::toText(reopened, reopenedGrid) != saved)
        return "the reopened model saves otherwise";
    const std::string difference = ModelComparison::describeDifference(model, reopened);
    if (!difference.empty())
        return "the reopened model differs at " + difference;
    return {};
}
