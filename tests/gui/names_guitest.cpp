#include "gui/appcontroller.h"

#include "guisupport/controllerfixture.h"
#include "guisupport/namedialoganswer.h"

#include <QApplication>
#include <QImage>

#include <string>
#include <vector>

namespace {

class NamesTest : public ControllerFixture {
  protected:
    // Keys reach the active window's shortcuts; with no window manager the
    // window is made active here.
    void type(const char* keys) const
    {
        QApplication::setActiveWindow(controller.get());
        QTest::keySequence(canvas, QKeySequence(QString::fromLatin1(keys)));
    }

    QString selectionText() const
    {
        QCoreApplication::processEvents();
        return controller->selectionLabel->text();
    }

    std::vector<std::string> segmentNames() const
    {
        std::vector<std::string> names;
        for (const SegmentPtr& segment : model().getSegments())
            names.push_back(segment->getName());
        return names;
    }
};

TEST_F(NamesTest, TheMenusHoldNameWithF2AndTheNamesToggle)
{
    const QList<QAction*> edit = controller->menuEdit->actions();
    ASSERT_FALSE(edit.isEmpty());
    EXPECT_EQ(edit.back(), controller->actionName);
    EXPECT_EQ(controller->actionName->text(), QString::fromUtf8("Name\u2026"));
    EXPECT_EQ(controller->actionName->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_FALSE(controller->actionName->isEnabled()) << "nothing is selected";
    EXPECT_TRUE(controller->menuView->actions().contains(controller->actionShowNames));
    EXPECT_EQ(controller->actionShowNames->text(), "Names");
    EXPECT_TRUE(controller->actionShowNames->isCheckable());
    EXPECT_FALSE(controller->actionShowNames->isChecked());
}

// The bottom and top sides of a square region named "wall" through F2, the
// dialog offering the name they share; the status bar tells the selection;
// Ctrl+Z takes the last name back, and an empty name removes one.
TEST_F(NamesTest, F2NamesTheSelectionAndCtrlZTakesTheNameBack)
{
    addRegion({{0, 0}, {8, 0}, {8, 8}, {0, 8}});
    controller->on_actionSelect();
    EXPECT_EQ(selectionText(), "");

    driver->click(4, 0);
    EXPECT_EQ(selectionText(), "1 curve");
    {
        NameDialogAnswer answer("wall");
        type("F2");
        EXPECT_TRUE(answer.shown);
        EXPECT_EQ(answer.title, "Name");
        EXPECT_EQ(answer.offered, "");
    }
    EXPECT_EQ(segmentNames(), (std::vector<std::string>{"wall", "", "", ""}));
    EXPECT_EQ(selectionText(), "1 curve: wall");
    EXPECT_EQ(controller->actionUndo->text(), "Undo Name");

    driver->click(4, 8);
    {
        NameDialogAnswer answer("wall");
        type("F2");
        EXPECT_TRUE(answer.shown);
    }
    EXPECT_EQ(segmentNames(), (std::vector<std::string>{"wall", "", "wall", ""}));

    // A fence round everything: the region and its four sides.
    driver->drag(driver->toPixel(-1, -1), driver->toPixel(9, 9));
    EXPECT_EQ(selectionText(), "4 curves: wall, unnamed; 1 region");

    type("Ctrl+Z");
    EXPECT_EQ(segmentNames(), (std::vector<std::string>{"wall", "", "", ""}));
    EXPECT_EQ(selectionText(), "") << "undone entities come back unselected";

    driver->click(4, 0);
    {
        NameDialogAnswer answer("");
        type("F2");
        EXPECT_TRUE(answer.shown);
        EXPECT_EQ(answer.offered, "wall");
    }
    EXPECT_EQ(segmentNames(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(selectionText(), "1 curve");
}

// With the toggle on, the region's name shows at its centre and disappears
// again with the toggle off.
TEST_F(NamesTest, TheNamesToggleDrawsTheRegionNameAtItsCentre)
{
    const PatchPtr region = addRegion({{0, 0}, {8, 0}, {8, 8}, {0, 8}});
    region->setName("plate");
    canvas->resetViewDisplay();
    const QImage hidden = canvas->grabFramebuffer();

    controller->actionShowNames->trigger();
    const QImage shown = canvas->grabFramebuffer();
    const QPoint centre = driver->toPixel(4, 4);
    int changed = 0;
    int changedFarAway = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) == hidden.pixel(x, y))
                continue;
            const bool near = std::abs(x - centre.x()) < 40 && std::abs(y - centre.y()) < 12;
            (near ? changed : changedFarAway) += 1;
        }
    }
    EXPECT_GT(changed, 10) << "the text at the centre";
    EXPECT_EQ(changedFarAway, 0);

    controller->actionShowNames->trigger();
    EXPECT_EQ(canvas->grabFramebuffer(), hidden);
}

} // namespace
