#ifndef GRIDDIALOG_H
#define GRIDDIALOG_H

#include "model/grid.h"
#include "gui/gridui.h"
#include "gui/parameterwindow.h"

#include <optional>

// The grid window: every edit and check box click goes straight to the
// controller; there is no Apply button.
class GridDialog : public ParameterWindow, public Ui_GridDialog {
    Q_OBJECT

  public:
    explicit GridDialog(AppController* controller);

    // Shows the grid's spacings (shortest decimal form, at least one digit
    // after the point) and its snap flag in the fields.
    void showGridSettings(const Grid& grid);

    // The spacings typed in the two fields; none while either field holds no
    // number (a field whose digits were all cleared holds a lone point).
    std::optional<Grid::GridSpace> readGridSpace() const;
};

#endif
