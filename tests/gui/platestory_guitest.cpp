/*
 * Walks a whole job through the main window: four lines and a circle are drawn, the fenced set
 * becomes a plate whose hole is the circle, and the circle alone becomes a second region. The
 * circle and the left side are then named with F2, every curve is subdivided into eight, both
 * regions are meshed by Delaunay triangulation, and the exported mesh file is checked for the two
 * names as curve groups. nameSelection and fenceAll add naming and fencing to the meshing fixture.
 */
#include "gui/meshpatchdialog.h"
#include "gui/meshwindowfixture.h"
#include "guisupport/namedialoganswer.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <string>

namespace {

class PlateStoryTest : public MeshWindowFixture {
  protected:
    // Gives the selection a name through F2 and the "Name" window.
    void nameSelection(const char* name) const
    {
        // While in scope, the answer fills the Name dialog with the given text; the assertion
        // below can only leave this helper, not the test.
        NameDialogAnswer answer(name);
        // Shortcuts reach only the active window, so F2 would be lost without this.
        QApplication::setActiveWindow(controller.get());
        QTest::keySequence(canvas, QKeySequence(Qt::Key_F2));
        ASSERT_TRUE(answer.shown);
    }

    // The fence from (0, 0) to (10, 10) covers the rectangle and the circle reaching from 3.5 to
    // 6.5.
    void fenceAll() const { driver->drag(driver->toPixel(0, 0), driver->toPixel(10, 10)); }
};

// Compares shared pointers, so a point counts only when it is the same object, not just at equal
// coordinates.
bool holds(const std::vector<PntPtr>& nodes, const PntPtr& p)
{
    return std::find(nodes.begin(), nodes.end(), p) != nodes.end();
}

// A plate with a hole and a circular inclusion in it, its interface and its
// clamped edge named, both regions meshed by Delaunay triangulation and
// exported as one mesh file: all through the window's commands and keys.
TEST_F(PlateStoryTest, APlateWithANamedInclusionReachesTheMeshFile)
{
    controller->actionLine->trigger();
    const Pnt2D corners[] = {{1, 2}, {9, 2}, {9, 8}, {1, 8}};
    for (int i = 0; i < 4; ++i) {
        driver->click(corners[i].x, corners[i].y);
        driver->click(corners[(i + 1) % 4].x, corners[(i + 1) % 4].y);
    }
    controller->actionCircle->trigger();
    driver->click(5, 5);
    driver->click(6.5, 5);
    ASSERT_EQ(model().getSegments().size(), 5u);
    const SegmentPtr circle = model().getSegments().back();
    // The fourth line runs from (1, 8) back to (1, 2) and is picked later at (1, 5).
    const SegmentPtr leftSide = model().getSegments()[3];

    controller->actionSelect->trigger();
    fenceAll();
    controller->actionCreateRegion->trigger();
    ASSERT_EQ(model().getPatches().size(), 1u);
    const PatchPtr plate = model().getPatches()[0];
    ASSERT_EQ(plate->getHoles().size(), 1u);

    // (5, 6.5) lies on the top of the circle, 1.5 above its centre, so the click picks the circle
    // alone.
    driver->click(5, 6.5);
    ASSERT_TRUE(circle->isSelected());
    controller->actionCreateRegion->trigger();
    ASSERT_EQ(model().getPatches().size(), 2u);
    const PatchPtr inclusion = model().getPatches()[1];

    driver->click(5, 6.5);
    nameSelection("interface");
    driver->click(1, 5);
    ASSERT_TRUE(leftSide->isSelected());
    nameSelection("clamped");
    EXPECT_EQ(circle->getName(), "interface");
    EXPECT_EQ(leftSide->getName(), "clamped");

    fenceAll();
    applySubdivision(openSegmentWindow(), "8", "1");
    fenceAll();
    MeshPatchDialog* patchWindow = openPatchWindow();
    QTest::mouseClick(patchWindow->radioButtonDelaunay, Qt::LeftButton);
    QTest::mouseClick(patchWindow->buttonApply, Qt::LeftButton);
    ASSERT_FALSE(plate->getMesh().elements.empty());
    ASSERT_FALSE(inclusion->getMesh().elements.empty());
    // Each node of the circle sits in both meshes, so the two regions share their interface.
    for (const PntPtr& p : circle->getSdvPoints()) {
        EXPECT_TRUE(holds(plate->getMesh().points, p));
        EXPECT_TRUE(holds(inclusion->getMesh().points, p));
    }

    QTemporaryDir folder;
    const QString path = folder.filePath("plate.msh");
    ASSERT_TRUE(controller->exportMeshFile(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string text = file.readAll().toStdString();
    const std::size_t names = text.find("$PhysicalNames");
    const std::size_t namesEnd = text.find("$EndPhysicalNames");
    ASSERT_NE(names, std::string::npos);
    const std::string groups = text.substr(names, namesEnd - names);
    for (const char* name : {"\"interface\"", "\"clamped\""}) {
        const std::size_t at = groups.find(name);
        ASSERT_NE(at, std::string::npos) << name;
        // The name's line starts after the newline before it; in the $PhysicalNames section its
        // first field is the dimension, and 1 marks curves.
        const std::size_t lineStart = groups.rfind('\n', at) + 1;
        EXPECT_EQ(groups.substr(lineStart, 2), "1 ") << name << " is a group of curves";
    }
}

} // namespace
