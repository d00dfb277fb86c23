#include "gui/meshsegmentui.h"

#include "gui/formbuilder.h"

void Ui_MeshSegmentDialog::setupUi(QMainWindow* MeshSegmentDialog)
{
    const FormBuilder form(MeshSegmentDialog, "MeshSegmentDialog", QSize(270, 180),
                           "Segment Subdiv");
    MeshSegmentDialog->setSizePolicy(QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed));
    form.fixSize();

    setupButtons(form, QRect(20, 130, 231, 33));

    lineEditNumSubdiv =
        form.field("lineEditNumSubdiv", QRect(140, 30, 51, 21), 10, Qt::AlignCenter);
    lineEditNumSubdiv->setText(form.translate("1"));
    labelSubdiv = form.label("labelSubdiv", QRect(50, 30, 81, 21), 10, "Subdivisions =");
    labelRatio = form.label("labelRatio", QRect(90, 80, 51, 21), 10, "Ratio = ");
    lineEditRatio = form.field("lineEditRatio", QRect(140, 80, 51, 21), 10, Qt::AlignCenter);
    lineEditRatio->setText(form.translate("1.0"));
}
