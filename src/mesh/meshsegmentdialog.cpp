#include "mesh/meshsegmentdialog.h"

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

} // namespace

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
    lineEditRatio->setText(decimalText(meshSegment.getSubdivisionRatio()));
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
