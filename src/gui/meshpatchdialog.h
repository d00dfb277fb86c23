#ifndef MESHPATCHDIALOG_H
#define MESHPATCHDIALOG_H

#include "gui/meshpatchui.h"
#include "gui/parameterwindow.h"

// The patch meshing window: its buttons call the controller.
class MeshPatchDialog : public ParameterWindow, public Ui_MeshPatchDialog {
    Q_OBJECT

  public:
    explicit MeshPatchDialog(AppController* controller);

    // The MeshGenerator code of the first checked choice, in the order
    // Bilinear, Trilinear, Delaunay.
    int getGeneratorCode() const;
};

#endif
