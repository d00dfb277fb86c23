#ifndef MESHSEGMENTDIALOG_H
#define MESHSEGMENTDIALOG_H

#include "gui/meshsegmentui.h"

#include <QMainWindow>

class AppController;
class QCloseEvent;

// The segment subdivision window: a top-level window whose buttons and close
// handling call the controller.
class MeshSegmentDialog : public QMainWindow, public Ui_MeshSegmentDialog {
    Q_OBJECT

  public:
    explicit MeshSegmentDialog(AppController* controller);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    AppController* appController;
};

#endif
