/*
 * Polls every 10 ms from a timer started at construction; each tick checks the active modal widget
 * and, if it is a visible message box, records its title, text and icon, then dismisses it.
 */
#include "guisupport/messageboxcatcher.h"

#include <QAbstractButton>
#include <QApplication>

namespace {
constexpr int POLL_INTERVAL_MS = 10;
}

MessageBoxCatcher::MessageBoxCatcher(QMessageBox::StandardButton answer) : answer(answer)
{
    QObject::connect(&timer, &QTimer::timeout, [this] { dismissModalBox(); });
    timer.start(POLL_INTERVAL_MS);
}

void MessageBoxCatcher::dismissModalBox()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    boxes.push_back({box->windowTitle(), box->text(), box->icon()});
    // A box lacking the requested button is closed with Ok.
    if (QAbstractButton* button = box->button(answer))
        button->click();
    else
        box->done(QMessageBox::Ok);
}
