#ifndef MESHSEGMENTUI_H
#define MESHSEGMENTUI_H

#include "gui/applyclosebuttons.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QRadioButton>

// The segment subdivision window form: the choice between a number of
// subdivisions and an element size, each with its field, the ratio, a status
// line and a row with the Apply and Close buttons, at fixed places.
class Ui_MeshSegmentDialog : public Ui_ApplyCloseButtons {
  public:
    QRadioButton* radioButtonNumSubdiv;
    QLineEdit* lineEditNumSubdiv;
    QRadioButton* radioButtonElementSize;
    QLineEdit* lineEditElementSize;
    QLabel* labelRatio;
    QLineEdit* lineEditRatio;
    QLabel* labelStatus;

    void setupUi(QMainWindow* MeshSegmentDialog);
};

#endif
