/*
 * Shows a segment's subdivision count and ratio in two fields and hands the Apply and Close
 * buttons and the closing of the window to the controller, which reads the typed values back
 * through the two read methods.
 */
#include "mesh/meshsegmentdialog.h"

#include "appcontroller.h"
#include "decimaltext.h"
#include "gui/fieldnumber.h"

#include <QCloseEvent>

MeshSegmentDialog::MeshSegmentDialog(AppController* controller) : appController(controller)
{
    setupUi(this);
    // The masks limit the count to two digits and the ratio to one digit, a point and two digits.
    lineEditNumSubdiv->setInputMask(QStringLiteral("99"));
    lineEditRatio->setInputMask(QStringLiteral("9.99"));
    connect(buttonApply, &QPushButton::clicked, appController, &AppController::meshSegmentApply);
    connect(buttonClose, &QPushButton::clicked, appController, &AppController::meshSegmentClose);
}

void MeshSegmentDialog::closeEvent(QCloseEvent* event)
{
    // The controller hears of every close, by button or window frame, and accepting the event lets
    // the window close.
    appController->meshSegmentCloseEvent();
    event->accept();
}

void MeshSegmentDialog::showSubdivision(const MeshSegment& meshSegment)
{
    lineEditNumSubdiv->setText(QString::number(meshSegment.getNumberOfSubdivisions()));
    lineEditRatio->setText(
        QString::fromStdString(DecimalText::fromDouble(meshSegment.getSubdivisionRatio())));
}

std::optional<int> MeshSegmentDialog::readNumberOfSubdivisions() const
{
    return FieldNumber::readInt(*lineEditNumSubdiv);
}

std::optional<double> MeshSegmentDialog::readSubdivisionRatio() const
{
    return FieldNumber::readDouble(*lineEditRatio);
}
