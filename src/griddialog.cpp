/*
 * Fills the grid window from a Grid and reads its two spacing fields back. Each edit of a field
 * and each click of the snap box goes straight to the controller's gridChangeGrid, which calls
 * readGridSpace; Close and every other way of closing end in closeEvent, which reports to the
 * controller.
 */
#include "griddialog.h"

#include "appcontroller.h"
#include "decimaltext.h"
#include "gui/fieldnumber.h"

#include <QCloseEvent>

GridDialog::GridDialog(AppController* controller) : appController(controller)
{
    setupUi(this);
    // Each field takes one digit, a point and two digits, so a spacing reads as 0.25 and nothing
    // of ten or more can be typed.
    lineEditXdir->setInputMask(QStringLiteral("9.99"));
    lineEditYdir->setInputMask(QStringLiteral("9.99"));
    connect(lineEditXdir, &QLineEdit::textEdited, appController, &AppController::gridChangeGrid);
    connect(lineEditYdir, &QLineEdit::textEdited, appController, &AppController::gridChangeGrid);
    connect(checkBoxSnap, &QCheckBox::clicked, appController, &AppController::gridChangeGrid);
    connect(closeButton, &QPushButton::clicked, appController, &AppController::gridClose);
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
    if (!dx || !dy)
        return std::nullopt;
    return Grid::GridSpace{*dx, *dy};
}

void GridDialog::closeEvent(QCloseEvent* event)
{
    appController->gridCloseEvent();
    event->accept();
}
