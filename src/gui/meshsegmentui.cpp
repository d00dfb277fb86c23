/*
 * Builds the segment subdivision form through FormBuilder at fixed positions in a 270 by 200
 * window titled Segment Subdiv.
 */
#include "gui/meshsegmentui.h"

#include "gui/formbuilder.h"

void Ui_MeshSegmentDialog::setupUi(QMainWindow* MeshSegmentDialog)
{
    const FormBuilder form(MeshSegmentDialog, "MeshSegmentDialog", QSize(270, 200),
                           "Segment Subdiv");
    // The window takes a fixed size policy in both directions before the builder fixes its size.
    MeshSegmentDialog->setSizePolicy(QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed));
    form.fixSize();

    setupButtons(form, QRect(20, 155, 231, 33));

    radioButtonNumSubdiv =
        form.radioButton("radioButtonNumSubdiv", QRect(10, 20, 131, 21), 10, "Subdivisions =");
    // The count choice starts checked with a count of 1; the size and the ratio start at 1.0.
    radioButtonNumSubdiv->setChecked(true);
    lineEditNumSubdiv =
        form.field("lineEditNumSubdiv", QRect(150, 20, 51, 21), 10, Qt::AlignCenter);
    lineEditNumSubdiv->setText(form.translate("1"));
    radioButtonElementSize =
        form.radioButton("radioButtonElementSize", QRect(10, 50, 131, 21), 10, "Element size =");
    lineEditElementSize =
        form.field("lineEditElementSize", QRect(150, 50, 71, 21), 10, Qt::AlignCenter);
    lineEditElementSize->setText(form.translate("1.0"));
    labelRatio = form.label("labelRatio", QRect(90, 80, 51, 21), 10, "Ratio = ");
    lineEditRatio = form.field("lineEditRatio", QRect(150, 80, 51, 21), 10, Qt::AlignCenter);
    lineEditRatio->setText(form.translate("1.0"));
    // The status line starts empty until showParts writes to it.
    labelStatus = form.label("labelStatus", QRect(10, 115, 251, 21), 10, "");
}
