#include "guisupport/controllerfixture.h"

#include "gui/statustext.h"
#include "model/grid.h"

#include <QStatusBar>

#include <functional>

class MeasureTest : public ControllerFixture {
  protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        controller->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(controller.get()));
    }

    QString status() const { return controller->statusbar->currentMessage(); }

    void showGrid(bool shown) const
    {
        Grid& grid = *canvas->getGrid();
        grid.setDisplayInfo(shown);
        grid.setSnapInfo(shown);
        canvas->resetGridDisplay();
    }
};

// Picked points snap as clicks do, onto the grid or onto a curve's end, and
// the status bar shows the pair's distance and angle against closed forms
// (3-4-5 and 6-8-10 triangles: atan(4/3) = 53.13°). The M key starts it; it
// measures pair after pair and changes nothing in the model.
TEST_F(MeasureTest, ShowsTheDistanceAndAngleOfEachPickedPair)
{
    const struct {
        const char* name;
        bool grid;
        Pnt2D first;
        Pnt2D second;
        const char* shown;
    } cases[] = {
        {"grid points",
         true,
         {6.2, 0.9},
         {9.1, 5.2},
         "Distance 5 \u00B7 Angle 53.1\u00B0 (dx 3, dy 4)"},
        {"grid points backwards",
         true,
         {8.8, 4.9},
         {6.1, 1.2},
         "Distance 5 \u00B7 Angle -126.9\u00B0 (dx -3, dy -4)"},
        {"a line's ends",
         false,
         {0.58, 0.44},
         {6.45, 8.56},
         "Distance 10 \u00B7 Angle 53.1\u00B0 (dx 6, dy 8)"},
    };
    addLine(0.5, 0.5, 6.5, 8.5);
    const std::size_t steps = controller->getHistory().undoCount();
    QTest::keyClick(canvas, Qt::Key_M);
    ASSERT_EQ(canvas->getMouseAction(), GLCanvas::MouseAction::MEASURE);
    EXPECT_TRUE(controller->actionMeasure->isChecked());
    EXPECT_FALSE(controller->actionSelect->isChecked());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        showGrid(c.grid);
        EXPECT_TRUE(status().contains("Measure: click the first point"));
        driver->click(c.first.x, c.first.y);
        EXPECT_TRUE(status().contains("Measure: click the second point"));
        driver->move(driver->toPixel(c.second.x, c.second.y));
        EXPECT_TRUE(status().contains(QString::fromUtf8(c.shown))) << status().toStdString();
        driver->click(c.second.x, c.second.y);
        EXPECT_TRUE(status().contains("Measure: click the first point"));
        EXPECT_TRUE(status().contains(QString::fromUtf8(c.shown))) << status().toStdString();
    }
    EXPECT_EQ(model().getSegments().size(), 1u);
    EXPECT_EQ(controller->getHistory().undoCount(), steps);
}

// Esc, a right click or another tool leaves measuring; a half-picked pair is
// forgotten. The M key types an "m" into a text field instead.
TEST_F(MeasureTest, EscRightClickOrAnotherToolLeavesIt)
{
    const struct {
        const char* name;
        std::function<void()> leave;
        GLCanvas::MouseAction after;
    } cases[] = {
        {"Esc", [this] { driver->keyClick(Qt::Key_Escape); }, GLCanvas::MouseAction::SELECTION},
        {"right click", [this] { driver->click(2.0, 2.0, Qt::RightButton); },
         GLCanvas::MouseAction::SELECTION},
        {"Line", [this] { controller->actionLine->trigger(); }, GLCanvas::MouseAction::COLLECTION},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        controller->actionMeasure->trigger();
        driver->click(1.0, 1.0);
        ASSERT_TRUE(canvas->getMeasureStart().has_value());
        c.leave();
        EXPECT_EQ(canvas->getMouseAction(), c.after);
        EXPECT_FALSE(controller->actionMeasure->isChecked());
        EXPECT_FALSE(canvas->getMeasureStart().has_value());
        EXPECT_FALSE(status().contains("Distance"));
    }

    controller->actionLine->trigger();
    QTest::keyClick(canvas, Qt::Key_2);
    QTest::keyClick(controller->pointEntry, Qt::Key_M);
    EXPECT_EQ(controller->pointEntry->text(), "2m");
    EXPECT_EQ(canvas->getMouseAction(), GLCanvas::MouseAction::COLLECTION);
}

// Lengths to six significant digits, the angle to a tenth of a degree within
// (-180, 180] with no negative zero.
TEST(MeasurementTextTest, RoundsToTheShownPrecision)
{
    const struct {
        Measure::Result measurement;
        const char* text;
    } cases[] = {
        {Measure::between({0.0, 0.0}, {3.0, 4.0}),
         "Distance 5 \u00B7 Angle 53.1\u00B0 (dx 3, dy 4)"},
        {{true, 1234.5678, 10.04, 1215.9, 213.3},
         "Distance 1234.57 \u00B7 Angle 10.0\u00B0 (dx 1215.9, dy 213.3)"},
        {{true, 2.0, -179.96, -2.0, -0.001},
         "Distance 2 \u00B7 Angle 180.0\u00B0 (dx -2, dy -0.001)"},
        {{true, 2.0, -0.04, 2.0, -0.001}, "Distance 2 \u00B7 Angle 0.0\u00B0 (dx 2, dy -0.001)"},
        {Measure::between({1.0, 1.0}, {1.0, 1.0}), "Distance 0 \u00B7 Angle none (dx 0, dy 0)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(measurementText(c.measurement), QString::fromUtf8(c.text));
}
