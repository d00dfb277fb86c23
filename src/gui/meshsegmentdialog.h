#ifndef MESHSEGMENTDIALOG_H
#define MESHSEGMENTDIALOG_H

#include "gui/meshsegmentui.h"
#include "gui/parameterwindow.h"
#include "model/meshsegment.h"
#include "model/segment.h"

#include <optional>
#include <vector>

class QKeyEvent;

// The segment subdivision window: its buttons, and Enter in its fields, call
// the controller. Typing in the count or the element size chooses it.
class MeshSegmentDialog : public ParameterWindow, public Ui_MeshSegmentDialog {
    Q_OBJECT

  public:
    explicit MeshSegmentDialog(AppController* controller);

    // Shows the choice, the number of subdivisions, the element size and the
    // ratio (numbers in the shortest decimal form, with at least one digit
    // after the point) in the fields.
    void showSubdivision(const MeshSegment& meshSegment);

    MeshSegment::PartsBy readPartsBy() const;
    // The values typed in the fields; none while a field holds no number (an
    // emptied count, a ratio reduced to its lone point, a size in words).
    std::optional<int> readNumberOfSubdivisions() const;
    std::optional<double> readElementSize() const;
    std::optional<double> readSubdivisionRatio() const;

    // Shows in the status line how many parts the last Apply made on the
    // segments it subdivided (corners may add parts); nothing for none.
    void showParts(const std::vector<SegmentPtr>& subdivided);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

#endif
