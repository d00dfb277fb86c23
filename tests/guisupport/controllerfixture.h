#ifndef CONTROLLERFIXTURE_H
#define CONTROLLERFIXTURE_H

#include "gui/appcontroller.h"
#include "model/appmodel.h"
#include "model/appview.h"
#include "model/curvecollector.h"
#include "curves/line.h"
#include "model/patch.h"
#include "gui/glcanvas.h"
#include "guisupport/canvasdriver.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

// The real main window, shown and exposed, with a driver for its canvas.
class ControllerFixture : public ::testing::Test {
  protected:
    void SetUp() override
    {
        controller = std::make_unique<AppController>();
        controller->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.get()));
        canvas = controller->getGLCanvas();
        driver = std::make_unique<CanvasDriver>(canvas);
    }

    AppModel& model() const { return *controller->getModel(); }
    AppView& view() const { return *controller->getView(); }

    // Inserts the line from (x0, y0) to (x1, y1), redraws and records the undo
    // step, as a drawn line would.
    SegmentPtr addLine(double x0, double y0, double x1, double y1) const
    {
        auto line = std::make_shared<Line>(std::make_shared<Pnt2D>(x0, y0),
                                           std::make_shared<Pnt2D>(x1, y1));
        model().insertCurve(line, 0.01);
        canvas->resetViewDisplay();
        controller->recordCurveStep(CurveType::LINE);
        return model().getSegments().back();
    }

    // A closed chain of lines through the corners, made a region by the
    // CreateRegion command; nothing is left selected.
    PatchPtr addRegion(std::initializer_list<Pnt2D> corners) const
    {
        view().unselectAll();
        const std::vector<Pnt2D> pts(corners);
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const Pnt2D& to = pts[(i + 1) % pts.size()];
            addLine(pts[i].x, pts[i].y, to.x, to.y)->setSelected(true);
        }
        controller->actionCreateRegion->trigger();
        return model().getPatches().back();
    }

    // Replaces the whole text of a masked field by typing, as a user would.
    static void typeInto(QLineEdit* field, const char* keys)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        field->home(false);
        QTest::keyClicks(field, keys);
    }

    // The title once the queued refresh after a model command has run.
    QString title() const
    {
        QCoreApplication::processEvents();
        return controller->windowTitle();
    }

    std::unique_ptr<AppController> controller;
    GLCanvas* canvas = nullptr;
    std::unique_ptr<CanvasDriver> driver;
};

#endif
