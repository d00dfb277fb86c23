/*
 * Base of the parameter windows: it keeps the controller and a close handler, connects buttons to
 * controller members, and passes closing on to the controller. While shown, it filters its line
 * edits so the undo and redo keys reach the application's actions.
 */
#include "gui/parameterwindow.h"

#include "gui/appcontroller.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShowEvent>

ParameterWindow::ParameterWindow(AppController* controller, Handler closeHandler)
    : appController(controller), closeHandler(closeHandler)
{
}

void ParameterWindow::closeEvent(QCloseEvent* event)
{
    (appController->*closeHandler)();
    // The close is always accepted, after the controller's handler has run.
    event->accept();
}

void ParameterWindow::connectClicks(QAbstractButton* button, Handler handler)
{
    connect(button, &QAbstractButton::clicked, appController, handler);
}

void ParameterWindow::showEvent(QShowEvent* event)
{
    // Fields are looked up on each show, so fields made after construction are filtered too.
    for (QLineEdit* field : findChildren<QLineEdit*>())
        field->installEventFilter(this);
    QMainWindow::showEvent(event);
}

// A field claims the undo keys for its text before shortcuts are looked up;
// leaving the claim unaccepted lets the application's Undo and Redo have them.
bool ParameterWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride &&
        isUndoOrRedoKey(*static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool ParameterWindow::isUndoOrRedoKey(const QKeyEvent& key) const
{
    // Combines key and modifiers, e.g. Ctrl with Z, into one sequence to compare with the actions'
    // shortcuts.
    const QKeySequence pressed(key.key() | static_cast<int>(key.modifiers()));
    return appController->actionUndo->shortcuts().contains(pressed) ||
           appController->actionRedo->shortcuts().contains(pressed);
}
