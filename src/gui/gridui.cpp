/*
 * Lays out the grid window's form at fixed pixel places. It gives both spacing fields an input
 * mask, so only digits within the grid's whole-part and decimal limits can be typed.
 */
#include "gui/gridui.h"

#include "model/grid.h"
#include "gui/formbuilder.h"

#include <string>

namespace {

// Digits for Grid::MAX_SPACING's whole part and Grid::SPACING_DECIMALS
// after the point, all of them required.
QString spacingMask()
{
    // The cast truncates MAX_SPACING, so the length of that integer's text is the number of whole
    // digits the mask allows.
    const int wholeDigits =
        static_cast<int>(std::to_string(static_cast<int>(Grid::MAX_SPACING)).size());
    return QString(wholeDigits, '9') + '.' + QString(Grid::SPACING_DECIMALS, '9');
}

} // namespace

void Ui_GridDialog::setupUi(QMainWindow* GridDialog)
{
    const FormBuilder form(GridDialog, "GridDialog", QSize(270, 140), "Grid Definition");
    form.fixSize();

    const Qt::Alignment rightAligned = Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter;
    lineEditXdir = form.field("lineEditXdir", QRect(60, 30, 61, 21), 10, rightAligned);
    labelXdir = form.label("labelXdir", QRect(20, 30, 41, 21), 9, "X dir =");
    labelYdir = form.label("labelYdir", QRect(140, 30, 41, 21), 9, "Y dir =");
    lineEditYdir = form.field("lineEditYdir", QRect(180, 30, 61, 21), 10, rightAligned);
    // Both fields get the same mask, so the X and Y spacings share one limit.
    for (QLineEdit* field : {lineEditXdir, lineEditYdir})
        field->setInputMask(spacingMask());
    checkBoxSnap = form.checkBox("checkBoxSnap", QRect(20, 90, 91, 17), 9, "Snap to grid");
    closeButton = form.button("closeButton", QRect(180, 90, 61, 23), "Close");
}
