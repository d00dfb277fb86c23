#include "gui/gridui.h"

#include "gui/textfit.h"

#include <QCoreApplication>
#include <QFont>

namespace {

QFont fontOfSize(int pointSize)
{
    QFont font;
    font.setPointSize(pointSize);
    return font;
}

QLineEdit* makeSpacingField(QMainWindow* window, const char* name, const QRect& geometry)
{
    auto* field = new QLineEdit(window);
    field->setObjectName(QString::fromLatin1(name));
    field->setGeometry(geometry);
    field->setFont(fontOfSize(10));
    field->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    return field;
}

QLabel* makeLabel(QMainWindow* window, const char* name, const QRect& geometry)
{
    auto* label = new QLabel(window);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setFont(fontOfSize(9));
    return label;
}

} // namespace

void Ui_GridDialog::setupUi(QMainWindow* GridDialog)
{
    if (GridDialog->objectName().isEmpty())
        GridDialog->setObjectName(QString::fromLatin1("GridDialog"));
    GridDialog->resize(270, 140);
    GridDialog->setMinimumSize(QSize(270, 140));
    GridDialog->setMaximumSize(QSize(270, 140));

    lineEditXdir = makeSpacingField(GridDialog, "lineEditXdir", QRect(60, 30, 61, 21));
    labelXdir = makeLabel(GridDialog, "labelXdir", QRect(20, 30, 41, 21));
    labelYdir = makeLabel(GridDialog, "labelYdir", QRect(140, 30, 41, 21));
    lineEditYdir = makeSpacingField(GridDialog, "lineEditYdir", QRect(180, 30, 61, 21));

    checkBoxSnap = new QCheckBox(GridDialog);
    checkBoxSnap->setObjectName(QString::fromLatin1("checkBoxSnap"));
    checkBoxSnap->setGeometry(QRect(20, 90, 91, 17));
    checkBoxSnap->setFont(fontOfSize(9));

    closeButton = new QPushButton(GridDialog);
    closeButton->setObjectName(QString::fromLatin1("closeButton"));
    closeButton->setGeometry(QRect(180, 90, 61, 23));

    retranslateUi(GridDialog);
    widenToText(labelXdir, KeptEdge::RIGHT);
    widenToText(labelYdir, KeptEdge::RIGHT);
    widenToText(checkBoxSnap, KeptEdge::LEFT);
    QMetaObject::connectSlotsByName(GridDialog);
}

void Ui_GridDialog::retranslateUi(QMainWindow* GridDialog)
{
    const char* context = "GridDialog";
    GridDialog->setWindowTitle(QCoreApplication::translate(context, "Grid Definition"));
    labelXdir->setText(QCoreApplication::translate(context, "X dir ="));
    labelYdir->setText(QCoreApplication::translate(context, "Y dir ="));
    checkBoxSnap->setText(QCoreApplication::translate(context, "Snap to grid"));
    closeButton->setText(QCoreApplication::translate(context, "Close"));
}
