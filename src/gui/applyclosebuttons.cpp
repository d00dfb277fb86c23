/*
 * Puts an Apply and a Close push button side by side in a plain widget placed by the form builder:
 * setupButtons creates that widget and its layout, then addButton adds each button to both.
 */
#include "gui/applyclosebuttons.h"

void Ui_ApplyCloseButtons::setupButtons(const FormBuilder& form, const QRect& geometry)
{
    layoutWidget = form.plainWidget("layoutWidget", geometry);
    hboxlayout = new QHBoxLayout(layoutWidget);
    hboxlayout->setObjectName(QString::fromLatin1("hboxlayout"));
    hboxlayout->setContentsMargins(0, 0, 0, 0);
    hboxlayout->setSpacing(6);
    buttonApply = addButton(form, "buttonApply", "Apply");
    buttonClose = addButton(form, "buttonClose", "Close");
}

QPushButton* Ui_ApplyCloseButtons::addButton(const FormBuilder& form, const char* name,
                                             const char* text)
{
    // Relies on layoutWidget and hboxlayout already existing; Apply is added first, so it sits
    // left of Close.
    auto* button = new QPushButton(layoutWidget);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(form.translate(text));
    hboxlayout->addWidget(button);
    return button;
}
