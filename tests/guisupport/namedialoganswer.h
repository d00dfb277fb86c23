#ifndef NAMEDIALOGANSWER_H
#define NAMEDIALOGANSWER_H

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

// Answers the next "Name" dialog as a user does: keeps what it offered,
// replaces the field's text by typing the keys, and presses Enter.
class NameDialogAnswer {
  public:
    explicit NameDialogAnswer(const char* keys) : keys(keys)
    {
        QObject::connect(&timer, &QTimer::timeout, [this] { answer(); });
        timer.start(10);
    }

    bool shown = false;
    QString title;
    QString offered;

  private:
    void answer()
    {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (shown || !dialog || !dialog->isVisible())
            return;
        shown = true;
        title = dialog->windowTitle();
        offered = dialog->textValue();
        auto* field = dialog->findChild<QLineEdit*>();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, keys);
        QTest::keyClick(field, Qt::Key_Return);
    }

    const char* keys;
    QTimer timer;
};

#endif
