#ifndef PARAMETERWINDOW_H
#define PARAMETERWINDOW_H

#include <QMainWindow>

class AppController;
class QAbstractButton;
class QCloseEvent;
class QKeyEvent;
class QShowEvent;

// A parameter window of the main window: a top-level window that calls the
// controller's handlers, and tells the controller when it is being closed,
// however that comes about (its title bar, its Close button, its command
// pressed again, or the main window closing).
//
// Undo and Redo keys act on the model wherever the focus is in the window,
// its number fields included: a field's own text history is not worth
// losing the model's undo to.
class ParameterWindow : public QMainWindow {
    Q_OBJECT

  public:
    using Handler = void (AppController::*)();

    ParameterWindow(AppController* controller, Handler closeHandler);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // A click on the button calls the handler.
    void connectClicks(QAbstractButton* button, Handler handler);

    AppController* appController;

  private:
    bool isUndoOrRedoKey(const QKeyEvent& key) const;

    Handler closeHandler;
};

#endif
