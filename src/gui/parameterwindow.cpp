#include "gui/parameterwindow.h"

#include "gui/appcontroller.h"

#include <QAbstractButton>
#include <QCloseEvent>

ParameterWindow::ParameterWindow(AppController* controller, Handler closeHandler)
    : appController(controller), closeHandler(closeHandler)
{
}

void ParameterWindow::closeEvent(QCloseEvent* event)
{
    (appController->*closeHandler)();
    event->accept();
}

void ParameterWindow::connectClicks(QAbstractButton* button, Handler handler)
{
    connect(button, &QAbstractButton::clicked, appController, handler);
}
