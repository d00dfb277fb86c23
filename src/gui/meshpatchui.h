#ifndef MESHPATCHUI_H
#define MESHPATCHUI_H

#include <QHBoxLayout>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

// The patch meshing window form: one radio button per mesh generator and a
// row with the Apply and Close buttons.
class Ui_MeshPatchDialog {
  public:
    QWidget* layoutWidget;
    QHBoxLayout* hboxlayout;
    QPushButton* buttonApply;
    QPushButton* buttonClose;
    QRadioButton* radioButtonTrilinear;
    QRadioButton* radioButtonBilinear;
    QRadioButton* radioButtonDelaunay;

    void setupUi(QMainWindow* MeshPatchDialog);
    void retranslateUi(QMainWindow* MeshPatchDialog);
};

#endif
