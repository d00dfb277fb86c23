#include "mesh/meshsegmentdialog.h"

#include "appcontroller.h"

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
