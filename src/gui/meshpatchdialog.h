#ifndef MESHPATCHDIALOG_H
#define MESHPATCHDIALOG_H

#include "gui/meshpatchui.h"
#include "gui/parameterwindow.h"
#include "mesh/meshgenerator.h"

#include <string>

// The patch meshing window: its buttons, and Enter in its fields, call the
// controller. Each settings field is enabled while the checked generator
// uses its setting.
class MeshPatchDialog : public ParameterWindow, public Ui_MeshPatchDialog {
    Q_OBJECT

  public:
    explicit MeshPatchDialog(AppController* controller);

    // The MeshGenerator code of the first checked choice, in the order
    // Bilinear, Trilinear, Delaunay, Quality Triangles, Quadrilaterals.
    int getGeneratorCode() const;

    struct SettingsReading {
        bool status = false;
        MeshSettings settings;
        // Why the fields cannot be used, for the user.
        std::string message;
    };
    // The settings in the enabled fields (an empty element size is 0: from
    // the boundary spacing), the defaults for the others; refused when an
    // enabled field holds no number or one out of range.
    SettingsReading readSettings() const;

  private:
    void enableSettings();
};

#endif
