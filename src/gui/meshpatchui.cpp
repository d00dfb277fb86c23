/*
 * Builds the patch meshing form through FormBuilder at fixed positions in a 310 by 345 window
 * titled Patch Meshing: the Apply and Close row, five generator buttons 40 pixels apart, and the
 * angle and element size rows below them.
 */
#include "gui/meshpatchui.h"

#include "gui/formbuilder.h"

// The radio buttons share the window as parent, which makes them exclusive.
void Ui_MeshPatchDialog::setupUi(QMainWindow* MeshPatchDialog)
{
    const FormBuilder form(MeshPatchDialog, "MeshPatchDialog", QSize(310, 345), "Patch Meshing");

    setupButtons(form, QRect(20, 295, 211, 33));

    radioButtonTrilinear =
        form.radioButton("radioButtonTrilinear", QRect(30, 60, 181, 17), 10, "Trilinear Mapping");
    radioButtonBilinear =
        form.radioButton("radioButtonBilinear", QRect(30, 20, 181, 17), 10, "Bilinear Mapping");
    // Bilinear starts checked, so the form opens with a generator chosen.
    radioButtonBilinear->setChecked(true);
    radioButtonDelaunay = form.radioButton("radioButtonDelaunay", QRect(30, 100, 211, 17), 10,
                                           "Delaunay Triangulation");
    radioButtonQualityTriangles = form.radioButton(
        "radioButtonQualityTriangles", QRect(30, 140, 211, 17), 10, "Quality Triangles");
    radioButtonQuadrilaterals = form.radioButton("radioButtonQuadrilaterals",
                                                 QRect(30, 180, 211, 17), 10, "Quadrilaterals");

    labelMinimumAngle =
        form.label("labelMinimumAngle", QRect(40, 220, 101, 21), 10, "Minimum angle =");
    lineEditMinimumAngle =
        form.field("lineEditMinimumAngle", QRect(150, 220, 91, 21), 10, Qt::AlignCenter);
    // The angle field opens at 30.0, passed through translate like the other texts.
    lineEditMinimumAngle->setText(form.translate("30.0"));
    labelDegrees = form.label("labelDegrees", QRect(247, 220, 51, 21), 10, "degrees");
    labelElementSize =
        form.label("labelElementSize", QRect(40, 255, 101, 21), 10, "Element size =");
    lineEditElementSize =
        form.field("lineEditElementSize", QRect(150, 255, 91, 21), 10, Qt::AlignCenter);
    // The size field starts empty with only a placeholder, so by default readSettings takes the
    // element size from the boundary spacing.
    lineEditElementSize->setPlaceholderText(form.translate("from boundary"));
}
