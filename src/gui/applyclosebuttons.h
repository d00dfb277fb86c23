#ifndef APPLYCLOSEBUTTONS_H
#define APPLYCLOSEBUTTONS_H

#include "gui/formbuilder.h"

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

    // Builds the row on the form at the given place.
    void setupButtons(const FormBuilder& form, const QRect& geometry);

  private:
    QPushButton* addButton(const FormBuilder& form, const char* name, const char* text);
};

#endif
