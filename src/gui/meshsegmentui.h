#ifndef MESHSEGMENTUI_H
#define MESHSEGMENTUI_H

#include "gui/applyclosebuttons.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>

// The segment subdivision window form: the number of subdivisions and the
// ratio at fixed places, and a row with the Apply and Close buttons.
class Ui_MeshSegmentDialog : public Ui_ApplyCloseButtons {
  public:
    QLineEdit* lineEditNumSubdiv;
    QLabel* labelSubdiv;
    QLabel* labelRatio;
    QLineEdit* lineEditRatio;

    void setupUi(QMainWindow* MeshSegmentDialog);
};

#endif
