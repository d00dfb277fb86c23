#ifndef GRIDDIALOG_H
#define GRIDDIALOG_H

#include "grid.h"
#include "gui/gridui.h"

#include <QMainWindow>

#include <optional>

class AppController;
class QCloseEvent;

// The grid window: a top-level window whose every edit, check box click and
// close goes straight to the controller; there is no Apply button.
class GridDialog : public QMainWindow, public Ui_GridDialog {
    Q_OBJECT

  public:
    explicit GridDialog(AppController* controller);

    // Shows the grid's spacings (shortest decimal form, at least one digit
    // after the point) and its snap flag in the fields.
    void showGridSettings(const Grid& grid);

    // The spacings typed in the two fields; none while either field holds no
    // number (a field whose digits were all cleared holds a lone point).
    std::optional<Grid::GridSpace> readGridSpace() const;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    AppController* appController;
};

#endif
