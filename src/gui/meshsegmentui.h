#ifndef MESHSEGMENTUI_H
#define MESHSEGMENTUI_H

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QWidget>

// The segment subdivision window form: the number of subdivisions and the
// ratio at fixed places, and a row with the Apply and Close buttons.
class Ui_MeshSegmentDialog {
  public:
    QWidget* layoutWidget;
    QHBoxLayout* hboxlayout;
    QPushButton* buttonApply;
    QPushButton* buttonClose;
    QLineEdit* lineEditNumSubdiv;
    QLabel* labelSubdiv;
    QLabel* labelRatio;
    QLineEdit* lineEditRatio;

    void setupUi(QMainWindow* MeshSegmentDialog);
    void retranslateUi(QMainWindow* MeshSegmentDialog);
};

#endif
