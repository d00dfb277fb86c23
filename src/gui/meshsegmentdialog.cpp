#include "gui/meshsegmentdialog.h"

#include "gui/appcontroller.h"
#include "compgeom/decimaltext.h"
#include "gui/fieldnumber.h"

MeshSegmentDialog::MeshSegmentDialog(AppController* controller)
    : ParameterWindow(controller, &AppController::meshSegmentCloseEvent)
{
    setupUi(this);
    lineEditNumSubdiv->setInputMask(QStringLiteral("99"));
    lineEditRatio->setInputMask(QStringLiteral("9.99"));
    connectClicks(buttonApply, &AppController::meshSegmentApply);
    connectClicks(buttonClose, &AppController::meshSegmentClose);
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
