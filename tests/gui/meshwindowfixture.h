#ifndef MESHWINDOWFIXTURE_H
#define MESHWINDOWFIXTURE_H

#include "model/drawlist.h"
#include "guisupport/controllerfixture.h"
#include "gui/meshpatchdialog.h"
#include "gui/meshsegmentdialog.h"

#include <QColor>
#include <QTest>

// The main window with the helpers of the meshing window tests.
class MeshWindowFixture : public ControllerFixture {
  protected:
    // The segment subdivision window, opened by its command.
    MeshSegmentDialog* openSegmentWindow() const
    {
        controller->actionBoundaryMesh->trigger();
        return exposed(controller->getMeshSegmentDialog());
    }

    // The patch meshing window, opened by its command.
    MeshPatchDialog* openPatchWindow() const
    {
        controller->actionDomainMesh->trigger();
        return exposed(controller->getMeshPatchDialog());
    }

    // Types the count and the ratio into the segment subdivision window and
    // presses Apply.
    void applySubdivision(MeshSegmentDialog* dialog, const char* count, const char* ratio) const
    {
        typeInto(dialog->lineEditNumSubdiv, count);
        typeInto(dialog->lineEditRatio, ratio);
        QTest::mouseClick(dialog->buttonApply, Qt::LeftButton);
    }

    // The 8-bit colour the canvas shows for one of the view's colours.
    static QColor pixelColor(const Color& color)
    {
        return QColor(qRound(color[0] * 255), qRound(color[1] * 255), qRound(color[2] * 255));
    }

  private:
    template <class Window> static Window* exposed(Window* window)
    {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
    }
};

#endif
