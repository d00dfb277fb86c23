#include "mesh/meshsegmentdialog.h"

#include "appcontroller.h"
#include "decimaltext.h"

#include <QCloseEvent>

MeshSegmentDialog::MeshSegmentDialog(AppController* controller) : appController(controller)
{
    setupUi(this);
    lineEditNumSubdiv->setInputMask(QStringLiteral("99"));
    lineEditRatio->setInputMask(QStringLiteral("9.99"));
    connect(buttonApply, &QPushButton::clicked, appController, &AppController::meshSegmentApply);
    connect(buttonClose, &QPushButton::clicked, appController, &AppController::meshSegmentClose);
}

void MeshSegmentDialog::closeEvent(QCloseEvent* event)
{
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
    bool ok = false;
    const int n = lineEditNumSubdiv->text().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return n;
}

std::optional<double> MeshSegmentDialog::readSubdivisionRatio() const
{
    bool ok = false;
    const double ratio = lineEditRatio->text().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return ratio;
}
