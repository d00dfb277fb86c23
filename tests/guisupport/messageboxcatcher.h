#ifndef MESSAGEBOXCATCHER_H
#define MESSAGEBOXCATCHER_H

#include <QMessageBox>
#include <QString>
#include <QTimer>

#include <vector>

// Watches, from a timer, for modal message boxes while it lives: records what
// each one shows and dismisses it, as a user would.
class MessageBoxCatcher {
  public:
    struct ShownBox {
        QString title;
        QString text;
        QMessageBox::Icon icon;
    };

    MessageBoxCatcher();

    const std::vector<ShownBox>& getBoxes() const { return boxes; }

  private:
    void dismissModalBox();

    QTimer timer;
    std::vector<ShownBox> boxes;
};

#endif
