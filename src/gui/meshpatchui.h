#ifndef MESHPATCHUI_H
#define MESHPATCHUI_H

#include "gui/applyclosebuttons.h"

#include <QMainWindow>
#include <QRadioButton>

// The patch meshing window form: one radio button per mesh generator and a
// row with the Apply and Close buttons.
class Ui_MeshPatchDialog : public Ui_ApplyCloseButtons {
  public:
    QRadioButton* radioButtonTrilinear;
    QRadioButton* radioButtonBilinear;
    QRadioButton* radioButtonDelaunay;

    void setupUi(QMainWindow* MeshPatchDialog);
};

#endif
