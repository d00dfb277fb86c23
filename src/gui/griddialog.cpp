/*
 * Connects the grid window's fields to the controller and moves grid settings between a Grid and
 * the fields. showGridSettings fills the fields, and readGridSpace reads them back as spacings.
 * Each text edit and each snap click calls gridChangeGrid, and Close calls gridClose.
 */
#include "gui/griddialog.h"

#include "gui/appcontroller.h"
#include "compgeom/decimaltext.h"
#include "gui/fieldnumber.h"

GridDialog::GridDialog(AppController* controller)
    : ParameterWindow(controller, &AppController::gridCloseEvent)
{
    setupUi(this);
    for (QLineEdit* field : {lineEditXdir, lineEditYdir})
        connect(field, &QLineEdit::textEdited, appController, &AppController::gridChangeGrid);
    connectClicks(checkBoxSnap, &AppController::gridChangeGrid);
    connectClicks(closeButton, &AppController::gridClose);
}

void GridDialog::showGridSettings(const Grid& grid)
{
    const Grid::GridSpace space = grid.getGridSpace();
    lineEditXdir->setText(QString::fromStdString(DecimalText::fromDouble(space.dx)));
    lineEditYdir->setText(QString::fromStdString(DecimalText::fromDouble(space.dy)));
    checkBoxSnap->setChecked(grid.getSnapInfo());
}

std::optional<Grid::GridSpace> GridDialog::readGridSpace() const
{
    const std::optional<double> dx = FieldNumber::readDouble(*lineEditXdir);
    const std::optional<double> dy = FieldNumber::readDouble(*lineEditYdir);
    // If either field fails to parse, the result is no spacing, so a half-typed pair never reaches
    // the grid.
    if (!dx || !dy)
        return std::nullopt;
    return Grid::GridSpace{*dx, *dy};
}
