#ifndef MESHSEGMENTDIALOG_H
#define MESHSEGMENTDIALOG_H

#include "gui/meshsegmentui.h"
#include "mesh/meshsegment.h"

#include <QMainWindow>

#include <optional>

class AppController;
class QCloseEvent;

// The segment subdivision window: a top-level window whose buttons and close
// handling call the controller.
class MeshSegmentDialog : public QMainWindow, public Ui_MeshSegmentDialog {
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

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    AppController* appController;
};

#endif
