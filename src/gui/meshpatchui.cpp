#include "gui/meshpatchui.h"

#include "gui/formbuilder.h"

// The radio buttons share the window as parent, which makes them exclusive.
void Ui_MeshPatchDialog::setupUi(QMainWindow* MeshPatchDialog)
{
    const FormBuilder form(MeshPatchDialog, "MeshPatchDialog", QSize(270, 180), "Patch Meshing");

    setupButtons(form, QRect(20, 130, 211, 33));

    radioButtonTrilinear =
        form.radioButton("radioButtonTrilinear", QRect(30, 60, 181, 17), 10, "Trilinear Mapping");
    radioButtonBilinear =
        form.radioButton("radioButtonBilinear", QRect(30, 20, 181, 17), 10, "Bilinear Mapping");
    radioButtonBilinear->setChecked(true);
    radioButtonDelaunay = form.radioButton("radioButtonDelaunay", QRect(30, 100, 211, 17), 10,
                                           "Delaunay Triangulation");
}
