#include "gui/meshpatchdialog.h"

#include "gui/appcontroller.h"
#include "mesh/meshgenerator.h"

MeshPatchDialog::MeshPatchDialog(AppController* controller)
    : ParameterWindow(controller, &AppController::meshPatchCloseEvent)
{
    setupUi(this);
    connectClicks(buttonApply, &AppController::meshPatchApply);
    connectClicks(buttonClose, &AppController::meshPatchClose);
}

int MeshPatchDialog::getGeneratorCode() const
{
    if (radioButtonBilinear->isChecked())
        return MeshGenerator::TRANSFIN_BILINEAR;
    if (radioButtonTrilinear->isChecked())
        return MeshGenerator::TRANSFIN_TRILINEAR;
    return MeshGenerator::DELAUNAY_TRIANGULATION;
}
