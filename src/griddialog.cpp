#include "griddialog.h"

#include "appcontroller.h"

#include <QCloseEvent>

#include <charconv>
#include <string>

namespace {

// Shortest text that reads back as the same value, with at least one digit
// after the point: 1.0 shows as "1.0", never "1".
QString decimalText(double value)
{
    char digits[32];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    std::string text(digits, written.ptr);
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return QString::fromStdString(text);
}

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
    lineEditXdir->setText(decimalText(space.dx));
    lineEditYdir->setText(decimalText(space.dy));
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
