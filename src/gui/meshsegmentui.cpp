#include "gui/meshsegmentui.h"

#include "gui/formbuilder.h"

void Ui_MeshSegmentDialog::setupUi(QMainWindow* MeshSegmentDialog)
{
    const FormBuilder form(MeshSegmentDialog, "MeshSegmentDialog", QSize(270, 200),
                           "Segment Subdiv");
    MeshSegmentDialog->setSizePolicy(QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed));
    form.fixSize();

    setupButtons(form, QRect(20, 155, 231, 33));

    radioButtonNumSubdiv =
        form.radioButton("radioButtonNumSubdiv", QRect(20, 20, 111, 21), 10, "Subdivisions =");
    radioButtonNumSubdiv->setChecked(true);
    lineEditNumSubdiv =
        form.field("lineEditNumSubdiv", QRect(140, 20, 51, 21), 10, Qt::AlignCenter);
    lineEditNumSubdiv->setText(form.translate("1"));
    radioButtonElementSize =
        form.radioButton("radioButtonElementSize", QRect(20, 50, 111, 21), 10, "Element size =");
    lineEditElementSize =
        form.field("lineEditElementSize", QRect(140, 50, 71, 21), 10, Qt::AlignCenter);
    lineEditElementSize->setText(form.translate("1.0"));
    labelRatio = form.label("labelRatio", QRect(90, 80, 51, 21), 10, "Ratio = ");
    lineEditRatio = form.field("lineEditRatio", QRect(140, 80, 51, 21), 10, Qt::AlignCenter);
    lineEditRatio->setText(form.translate("1.0"));
    labelStatus = form.label("labelStatus", QRect(20, 115, 231, 21), 10, "");
}
