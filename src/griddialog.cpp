#include "griddialog.h"

#include "appcontroller.h"
#include "decimaltext.h"

#include <QCloseEvent>

namespace {

std::optional<double> readDecimal(const QLineEdit* field)
{
    bool ok = false;
    const double value = field->text().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

GridDialog::GridDialog(AppController* controller) : appController(controller)
{
    setupUi(this);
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
    const std::optional<double> dx = readDecimal(lineEditXdir);
    const std::optional<double> dy = readDecimal(lineEditYdir);
    if (!dx || !dy)
        return std::nullopt;
    return Grid::GridSpace{*dx, *dy};
}

void GridDialog::closeEvent(QCloseEvent* event)
{
    appController->gridCloseEvent();
    event->accept();
}
