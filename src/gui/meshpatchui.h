#ifndef MESHPATCHUI_H
#define MESHPATCHUI_H

#include "gui/applyclosebuttons.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QRadioButton>

// The patch meshing window form: one radio button per mesh generator, the
// settings of the generators that size their elements themselves, and a row
// with the Apply and Close buttons.
class Ui_MeshPatchDialog : public Ui_ApplyCloseButtons {
  public:
    QRadioButton* radioButtonTrilinear;
    QRadioButton* radioButtonBilinear;
    QRadioButton* radioButtonDelaunay;
    QRadioButton* radioButtonQualityTriangles;
    QRadioButton* radioButtonQuadrilaterals;
    QLabel* labelMinimumAngle;
    QLineEdit* lineEditMinimumAngle;
    QLabel* labelDegrees;
    QLabel* labelElementSize;
    QLineEdit* lineEditElementSize;

    void setupUi(QMainWindow* MeshPatchDialog);
};

#endif
