#ifndef MESHPATCHDIALOG_H
#define MESHPATCHDIALOG_H

#include "gui/meshpatchui.h"

#include <QMainWindow>

class AppController;
class QCloseEvent;

// The patch meshing window: a top-level window whose buttons and close
// handling call the controller.
class MeshPatchDialog : public QMainWindow, public Ui_MeshPatchDialog {
    Q_OBJECT

  public:
    explicit MeshPatchDialog(AppController* controller);

    // The MeshGenerator code of the first checked choice, in the order
    // Bilinear, Trilinear, Delaunay.
    int getGeneratorCode() const;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    AppController* appController;
};

#endif
