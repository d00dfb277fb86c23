/*
 * Creates the application, shows the controller's window and runs the event loop until it ends.
 */
#include "gui/appcontroller.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    AppController controller;
    controller.show();
    return app.exec();
}
