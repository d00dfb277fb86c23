#include "gui/meshpatchui.h"

#include "gui/textfit.h"

#include <QCoreApplication>
#include <QFont>

namespace {

// The radio buttons share the window as parent, which makes them exclusive.
QRadioButton* makeChoice(QMainWindow* window, const char* name, const QRect& geometry, bool checked)
{
    QFont font;
    font.setPointSize(10);
    auto* choice = new QRadioButton(window);
    choice->setObjectName(QString::fromLatin1(name));
    choice->setGeometry(geometry);
    choice->setFont(font);
    choice->setChecked(checked);
    return choice;
}

} // namespace

void Ui_MeshPatchDialog::setupUi(QMainWindow* MeshPatchDialog)
{
    if (MeshPatchDialog->objectName().isEmpty())
        MeshPatchDialog->setObjectName(QString::fromLatin1("MeshPatchDialog"));
    MeshPatchDialog->resize(270, 180);

    setupButtons(MeshPatchDialog, QRect(20, 130, 211, 33));

    radioButtonTrilinear =
        makeChoice(MeshPatchDialog, "radioButtonTrilinear", QRect(30, 60, 181, 17), false);
    radioButtonBilinear =
        makeChoice(MeshPatchDialog, "radioButtonBilinear", QRect(30, 20, 181, 17), true);
    radioButtonDelaunay =
        makeChoice(MeshPatchDialog, "radioButtonDelaunay", QRect(30, 100, 211, 17), false);

    retranslateUi(MeshPatchDialog);
    for (QRadioButton* choice : {radioButtonBilinear, radioButtonTrilinear, radioButtonDelaunay})
        widenToText(choice, KeptEdge::LEFT);
    QMetaObject::connectSlotsByName(MeshPatchDialog);
}

void Ui_MeshPatchDialog::retranslateUi(QMainWindow* MeshPatchDialog)
{
    const char* context = "MeshPatchDialog";
    MeshPatchDialog->setWindowTitle(QCoreApplication::translate(context, "Patch Meshing"));
    retranslateButtons(context);
    radioButtonTrilinear->setText(QCoreApplication::translate(context, "Trilinear Mapping"));
    radioButtonBilinear->setText(QCoreApplication::translate(context, "Bilinear Mapping"));
    radioButtonDelaunay->setText(QCoreApplication::translate(context, "Delaunay Triangulation"));
}
