#include "gui/meshsegmentui.h"

#include "gui/textfit.h"

#include <QCoreApplication>
#include <QFont>

namespace {

QFont fieldFont()
{
    QFont font;
    font.setPointSize(10);
    return font;
}

QLineEdit* makeField(QMainWindow* window, const char* name, const QRect& geometry)
{
    auto* field = new QLineEdit(window);
    field->setObjectName(QString::fromLatin1(name));
    field->setGeometry(geometry);
    field->setFont(fieldFont());
    field->setAlignment(Qt::AlignCenter);
    return field;
}

QLabel* makeLabel(QMainWindow* window, const char* name, const QRect& geometry)
{
    auto* label = new QLabel(window);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setFont(fieldFont());
    return label;
}

} // namespace

void Ui_MeshSegmentDialog::setupUi(QMainWindow* MeshSegmentDialog)
{
    if (MeshSegmentDialog->objectName().isEmpty())
        MeshSegmentDialog->setObjectName(QString::fromLatin1("MeshSegmentDialog"));
    MeshSegmentDialog->setEnabled(true);
    MeshSegmentDialog->resize(270, 180);
    MeshSegmentDialog->setSizePolicy(QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed));
    MeshSegmentDialog->setMinimumSize(QSize(270, 180));
    MeshSegmentDialog->setMaximumSize(QSize(270, 180));

    setupButtons(MeshSegmentDialog, QRect(20, 130, 231, 33));

    lineEditNumSubdiv = makeField(MeshSegmentDialog, "lineEditNumSubdiv", QRect(140, 30, 51, 21));
    labelSubdiv = makeLabel(MeshSegmentDialog, "labelSubdiv", QRect(50, 30, 81, 21));
    labelRatio = makeLabel(MeshSegmentDialog, "labelRatio", QRect(90, 80, 51, 21));
    lineEditRatio = makeField(MeshSegmentDialog, "lineEditRatio", QRect(140, 80, 51, 21));

    retranslateUi(MeshSegmentDialog);
    widenToText(labelSubdiv, KeptEdge::RIGHT);
    widenToText(labelRatio, KeptEdge::RIGHT);
    QMetaObject::connectSlotsByName(MeshSegmentDialog);
}

void Ui_MeshSegmentDialog::retranslateUi(QMainWindow* MeshSegmentDialog)
{
    const char* context = "MeshSegmentDialog";
    MeshSegmentDialog->setWindowTitle(QCoreApplication::translate(context, "Segment Subdiv"));
    retranslateButtons(context);
    lineEditNumSubdiv->setAccessibleName(QString());
    lineEditNumSubdiv->setText(QCoreApplication::translate(context, "1"));
    labelSubdiv->setText(QCoreApplication::translate(context, "Subdivisions ="));
    labelRatio->setText(QCoreApplication::translate(context, "Ratio = "));
    lineEditRatio->setAccessibleName(QString());
    lineEditRatio->setText(QCoreApplication::translate(context, "1.0"));
}
