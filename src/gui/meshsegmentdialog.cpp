/*
 * Connects the segment subdivision window to the controller, fills its fields from a MeshSegment
 * and reads them back. The constructor masks the count and ratio fields, sends both buttons to the
 * controller, and checks the matching choice when the user types in its field. The read methods
 * parse the fields through FieldNumber, and showParts reports the last Apply in the status line.
 */
#include "gui/meshsegmentdialog.h"

#include "gui/appcontroller.h"
#include "compgeom/decimaltext.h"
#include "gui/fieldnumber.h"

#include <QKeyEvent>

MeshSegmentDialog::MeshSegmentDialog(AppController* controller)
    : ParameterWindow(controller, &AppController::meshSegmentCloseEvent)
{
    setupUi(this);
    // Each 9 in a mask is a required digit: the count takes up to two digits and the ratio a form
    // such as 1.25.
    lineEditNumSubdiv->setInputMask(QStringLiteral("99"));
    lineEditRatio->setInputMask(QStringLiteral("9.99"));
    connectClicks(buttonApply, &AppController::meshSegmentApply);
    connectClicks(buttonClose, &AppController::meshSegmentClose);
    // textEdited fires only on typing, not on setText, so filling the fields in showSubdivision
    // leaves the choice alone; the radio button as context ends the connection along with it.
    connect(lineEditNumSubdiv, &QLineEdit::textEdited, radioButtonNumSubdiv,
            [this] { radioButtonNumSubdiv->setChecked(true); });
    connect(lineEditElementSize, &QLineEdit::textEdited, radioButtonElementSize,
            [this] { radioButtonElementSize->setChecked(true); });
}

void MeshSegmentDialog::showSubdivision(const MeshSegment& meshSegment)
{
    const bool bySize = meshSegment.getPartsBy() == MeshSegment::PartsBy::ELEMENT_SIZE;
    (bySize ? radioButtonElementSize : radioButtonNumSubdiv)->setChecked(true);
    lineEditNumSubdiv->setText(QString::number(meshSegment.getNumberOfSubdivisions()));
    lineEditElementSize->setText(
        QString::fromStdString(DecimalText::fromDouble(meshSegment.getElementSize())));
    lineEditRatio->setText(
        QString::fromStdString(DecimalText::fromDouble(meshSegment.getSubdivisionRatio())));
}

MeshSegment::PartsBy MeshSegmentDialog::readPartsBy() const
{
    // Anything but element size checked reads as COUNT.
    return radioButtonElementSize->isChecked() ? MeshSegment::PartsBy::ELEMENT_SIZE
                                               : MeshSegment::PartsBy::COUNT;
}

std::optional<int> MeshSegmentDialog::readNumberOfSubdivisions() const
{
    return FieldNumber::readInt(*lineEditNumSubdiv);
}

std::optional<double> MeshSegmentDialog::readElementSize() const
{
    return FieldNumber::readDouble(*lineEditElementSize);
}

std::optional<double> MeshSegmentDialog::readSubdivisionRatio() const
{
    return FieldNumber::readDouble(*lineEditRatio);
}

void MeshSegmentDialog::showParts(const std::vector<SegmentPtr>& subdivided)
{
    // Parts are summed over the segments: e.g. two curves with 4 and 6 parts show "Made 10 parts
    // on 2 curves.", one curve with 5 parts shows "Made 5 parts on 1 curve."
    int parts = 0;
    for (const SegmentPtr& segment : subdivided)
        parts += segment->getNumberSdv();
    const int curves = static_cast<int>(subdivided.size());
    if (curves == 0)
        labelStatus->clear();
    else if (curves == 1)
        labelStatus->setText(tr("Made %1 parts on 1 curve.").arg(parts));
    else
        labelStatus->setText(tr("Made %1 parts on %2 curves.").arg(parts).arg(curves));
}

// A field passes Enter on to its window, whatever the field holds (a count
// of one digit does not fill its mask), so Enter applies from every field.
void MeshSegmentDialog::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && qobject_cast<QLineEdit*>(focusWidget())) {
        // click emits clicked, which connectClicks sent to meshSegmentApply.
        buttonApply->click();
        return;
    }
    ParameterWindow::keyPressEvent(event);
}
