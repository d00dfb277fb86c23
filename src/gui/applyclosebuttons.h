#ifndef APPLYCLOSEBUTTONS_H
#define APPLYCLOSEBUTTONS_H

#include <QHBoxLayout>
#include <QPushButton>
#include <QRect>
#include <QWidget>

// The row of Apply and Close buttons shared by the two meshing window forms.
class Ui_ApplyCloseButtons {
  public:
    QWidget* layoutWidget;
    QHBoxLayout* hboxlayout;
    QPushButton* buttonApply;
    QPushButton* buttonClose;

    // Builds the row on the form at the given place; texts come with
    // retranslateButtons.
    void setupButtons(QWidget* form, const QRect& geometry);
    void retranslateButtons(const char* context);
};

#endif
