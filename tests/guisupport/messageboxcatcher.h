#ifndef MESSAGEBOXCATCHER_H
#define MESSAGEBOXCATCHER_H

#include <QMessageBox>
#include <QString>
#include <QTimer>

#include <vector>

// Watches, from a timer, for modal message boxes while it lives: records what
// each one shows and dismisses it, as a user would, with the given answer
// when the box offers it and with its acknowledgement otherwise.
class MessageBoxCatcher {
  public:
    struct ShownBox {
        QString title;
        QString text;
        QMessageBox::Icon icon;
    };

    explicit MessageBoxCatcher(QMessageBox::StandardButton answer = QMessageBox::Ok);

    const std::vector<ShownBox>& getBoxes() const { return boxes; }

  private:
    void dismissModalBox();

    QMessageBox::StandardButton answer;
    QTimer timer;
    std::vector<ShownBox> boxes;
};

#endif
