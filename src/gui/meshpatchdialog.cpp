/*
 * Connects the patch meshing window to the controller and turns its fields into mesh settings. The
 * constructor builds the form and sends Apply, Close and Enter in either field to the controller.
 * It also refreshes the enabled fields whenever a generator choice toggles. getGeneratorCode turns
 * the checked button into a MeshGenerator code that both enableSettings and readSettings use, so
 * the fields that are enabled are the ones that are read.
 */
#include "gui/meshpatchdialog.h"

#include "gui/appcontroller.h"
#include "gui/fieldnumber.h"
#include "model/meshpatch.h"

MeshPatchDialog::MeshPatchDialog(AppController* controller)
    : ParameterWindow(controller, &AppController::meshPatchCloseEvent)
{
    setupUi(this);
    connectClicks(buttonApply, &AppController::meshPatchApply);
    connectClicks(buttonClose, &AppController::meshPatchClose);
    for (QLineEdit* field : {lineEditMinimumAngle, lineEditElementSize})
        connect(field, &QLineEdit::returnPressed, appController, &AppController::meshPatchApply);
    for (QRadioButton* choice : {radioButtonBilinear, radioButtonTrilinear, radioButtonDelaunay,
                                 radioButtonQualityTriangles, radioButtonQuadrilaterals})
        connect(choice, &QRadioButton::toggled, this, &MeshPatchDialog::enableSettings);
    // Runs once so the fields match the choice setupUi checked, before any toggle has fired.
    enableSettings();
}

int MeshPatchDialog::getGeneratorCode() const
{
    if (radioButtonBilinear->isChecked())
        return MeshGenerator::TRANSFIN_BILINEAR;
    if (radioButtonTrilinear->isChecked())
        return MeshGenerator::TRANSFIN_TRILINEAR;
    if (radioButtonQualityTriangles->isChecked())
        return MeshGenerator::QUALITY_TRIANGLES;
    if (radioButtonQuadrilaterals->isChecked())
        return MeshGenerator::QUADRILATERALS;
    // Delaunay is the fallback, so it is also the result if no button is checked.
    return MeshGenerator::DELAUNAY_TRIANGULATION;
}

MeshPatchDialog::SettingsReading MeshPatchDialog::readSettings() const
{
    const int code = getGeneratorCode();
    if (!MeshPatch::usesSettings(code))
        return {true, {}, {}};
    // A disabled angle field is not parsed; the MeshSettings default angle is used instead.
    const std::optional<double> angle = MeshPatch::usesMinimumAngle(code)
                                            ? FieldNumber::readDouble(*lineEditMinimumAngle)
                                            : MeshSettings().minimumAngle;
    if (!angle)
        return {false, {}, "The minimum angle must be a number of degrees."};
    // Blank after trimming means size 0.0, read as taking the size from the boundary spacing; e.g.
    // a field of two spaces gives 0.0, while "abc" gives no number and the message below.
    const bool sizeFromBoundary = lineEditElementSize->text().trimmed().isEmpty();
    const std::optional<double> size =
        sizeFromBoundary ? 0.0 : FieldNumber::readDouble(*lineEditElementSize);
    if (!size)
        return {false,
                {},
                "The element size must be a number, or empty to take it from the "
                "boundary spacing."};
    const MeshSettings settings{*angle, *size};
    // Range checks are left to MeshPatch: an empty refusal means accepted, and the settings are
    // returned even when refused.
    const std::string refusal = MeshPatch::settingsRefusal(settings);
    return {refusal.empty(), settings, refusal};
}

void MeshPatchDialog::enableSettings()
{
    const int code = getGeneratorCode();
    // The angle widgets follow usesMinimumAngle and the size widgets usesSettings, the same tests
    // readSettings makes before reading each field.
    for (QWidget* widget :
         std::initializer_list<QWidget*>{labelMinimumAngle, lineEditMinimumAngle, labelDegrees})
        widget->setEnabled(MeshPatch::usesMinimumAngle(code));
    for (QWidget* widget : std::initializer_list<QWidget*>{labelElementSize, lineEditElementSize})
        widget->setEnabled(MeshPatch::usesSettings(code));
}
