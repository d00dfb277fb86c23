#ifndef GRIDUI_H
#define GRIDUI_H

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

// The grid window form: the two spacing fields with their labels, the snap
// check box and the Close button, at fixed places on a window of fixed size.
// The fields take the spacings within the grid's limits (Grid::MAX_SPACING).
class Ui_GridDialog {
  public:
    QLineEdit* lineEditXdir;
    QLabel* labelXdir;
    QLabel* labelYdir;
    QLineEdit* lineEditYdir;
    QCheckBox* checkBoxSnap;
    QPushButton* closeButton;

    void setupUi(QMainWindow* GridDialog);
};

#endif
