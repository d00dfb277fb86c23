#include "gui/applyclosebuttons.h"

#include <QCoreApplication>

void Ui_ApplyCloseButtons::setupButtons(QWidget* form, const QRect& geometry)
{
    layoutWidget = new QWidget(form);
    layoutWidget->setObjectName(QString::fromLatin1("layoutWidget"));
    layoutWidget->setGeometry(geometry);
    hboxlayout = new QHBoxLayout(layoutWidget);
    hboxlayout->setObjectName(QString::fromLatin1("hboxlayout"));
    hboxlayout->setContentsMargins(0, 0, 0, 0);
    hboxlayout->setSpacing(6);
    buttonApply = new QPushButton(layoutWidget);
    buttonApply->setObjectName(QString::fromLatin1("buttonApply"));
    hboxlayout->addWidget(buttonApply);
    buttonClose = new QPushButton(layoutWidget);
    buttonClose->setObjectName(QString::fromLatin1("buttonClose"));
    hboxlayout->addWidget(buttonClose);
}

void Ui_ApplyCloseButtons::retranslateButtons(const char* context)
{
    buttonApply->setText(QCoreApplication::translate(context, "Apply"));
    buttonClose->setText(QCoreApplication::translate(context, "Close"));
}
