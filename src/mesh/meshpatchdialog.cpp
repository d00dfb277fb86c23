/*
 * Connects the Apply and Close buttons to the controller and reports which generator is chosen; a
 * close by other means also goes through the controller, and is always accepted.
 */
#include "mesh/meshpatchdialog.h"

#include "appcontroller.h"
#include "mesh/meshgenerator.h"

#include <QCloseEvent>

MeshPatchDialog::MeshPatchDialog(AppController* controller) : appController(controller)
{
    setupUi(this);
    connect(buttonApply, &QPushButton::clicked, appController, &AppController::meshPatchApply);
    connect(buttonClose, &QPushButton::clicked, appController, &AppController::meshPatchClose);
}

int MeshPatchDialog::getGeneratorCode() const
{
    if (radioButtonBilinear->isChecked())
        return MeshGenerator::TRANSFIN_BILINEAR;
    if (radioButtonTrilinear->isChecked())
        return MeshGenerator::TRANSFIN_TRILINEAR;
    // Delaunay when neither transfinite choice is checked.
    return MeshGenerator::DELAUNAY_TRIANGULATION;
}

void MeshPatchDialog::closeEvent(QCloseEvent* event)
{
    appController->meshPatchCloseEvent();
    event->accept();
}
