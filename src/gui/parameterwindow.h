#ifndef PARAMETERWINDOW_H
#define PARAMETERWINDOW_H

#include <QMainWindow>

class AppController;
class QAbstractButton;
class QCloseEvent;

// A parameter window of the main window: a top-level window that calls the
// controller's handlers, and tells the controller when it is being closed,
// however that comes about (its title bar, its Close button, its command
// pressed again, or the main window closing).
class ParameterWindow : public QMainWindow {
    Q_OBJECT

  public:
    using Handler = void (AppController::*)();

    ParameterWindow(AppController* controller, Handler closeHandler);

  protected:
    void closeEvent(QCloseEvent* event) override;

    // A click on the button calls the handler.
    void connectClicks(QAbstractButton* button, Handler handler);

    AppController* appController;

  private:
    Handler closeHandler;
};

#endif
