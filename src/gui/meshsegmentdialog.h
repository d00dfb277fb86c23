#ifndef MESHSEGMENTDIALOG_H
#define MESHSEGMENTDIALOG_H

#include "gui/meshsegmentui.h"
#include "gui/parameterwindow.h"
#include "model/meshsegment.h"

#include <optional>

// The segment subdivision window: its buttons call the controller.
class MeshSegmentDialog : public ParameterWindow, public Ui_MeshSegmentDialog {
    Q_OBJECT

  public:
    explicit MeshSegmentDialog(AppController* controller);

    // Shows the number of subdivisions and the ratio (shortest decimal form,
    // at least one digit after the point) in the fields.
    void showSubdivision(const MeshSegment& meshSegment);

    // The values typed in the fields; none while a field holds no number (an
    // emptied count, a ratio reduced to its lone point).
    std::optional<int> readNumberOfSubdivisions() const;
    std::optional<double> readSubdivisionRatio() const;
};

#endif
