#include "gui/meshsegmentdialog.h"

#include "guisupport/formchecks.h"
#include "gui/meshwindowfixture.h"

namespace {

using SegmentSubdivWindowTest = MeshWindowFixture;

TEST_F(SegmentSubdivWindowTest, FormHasItsFixedGeometryFontsTextsAndMasks)
{
    const MeshSegmentDialog* dialog = openSegmentWindow();
    expectFormWindow(dialog, {"MeshSegmentDialog", "Segment Subdiv", QSize(270, 180), true});
    const std::vector<FormWidget> widgets = {
        {"layoutWidget", QRect(20, 130, 231, 33), 0, nullptr},
        {"lineEditNumSubdiv", QRect(140, 30, 51, 21), 10, "1"},
        {"labelSubdiv", QRect(50, 30, 81, 21), 10, "Subdivisions ="},
        {"labelRatio", QRect(90, 80, 51, 21), 10, "Ratio = "},
        {"lineEditRatio", QRect(140, 80, 51, 21), 10, "1.0"},
    };
    expectFormWidgets(dialog, widgets);
    EXPECT_EQ(dialog->buttonApply->text(), "Apply");
    EXPECT_EQ(dialog->buttonClose->text(), "Close");
    EXPECT_EQ(dialog->lineEditNumSubdiv->inputMask(), "99");
    EXPECT_EQ(dialog->lineEditRatio->inputMask(), "9.99");
    EXPECT_EQ(dialog->lineEditRatio->alignment(), Qt::AlignCenter);
}

TEST_F(SegmentSubdivWindowTest, BoundaryMeshOpensAndClosesTheWindow)
{
    const MeshSegmentDialog* dialog = openSegmentWindow();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(controller->actionBoundaryMesh->isChecked());

    controller->actionBoundaryMesh->trigger();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(controller->actionBoundaryMesh->isChecked());
}

TEST_F(SegmentSubdivWindowTest, ApplySubdividesTheSelectedSegmentsAndShowsTheirPoints)
{
    const SegmentPtr selected = addLine(1, 2, 9, 2);
    const SegmentPtr other = addLine(1, 6, 9, 6);
    selected->setSelected(true);

    applySubdivision(openSegmentWindow(), "4", "1.00");

    EXPECT_FALSE(selected->isSelected());
    EXPECT_EQ(selected->getNumberSdv(), 4);
    EXPECT_EQ(other->getNumberSdv(), 1);
    const QColor sdvColor = pixelColor(DrawStyle::COLOR_SDV_POINT);
    EXPECT_TRUE(driver->showsNear(3.0, 2.0, sdvColor));
    EXPECT_FALSE(driver->showsNear(3.0, 6.0, sdvColor));
}

TEST_F(SegmentSubdivWindowTest, CountTypedWithALeadingZeroReadsAsItsNumber)
{
    const SegmentPtr segment = addLine(1, 2, 9, 2);
    segment->setSelected(true);

    applySubdivision(openSegmentWindow(), "05", "1.00");

    EXPECT_EQ(segment->getNumberSdv(), 5);
}

// A field left without a number keeps its stored value and nothing is
// applied; a readable field is stored all the same.
TEST_F(SegmentSubdivWindowTest, UnreadableFieldAppliesNothing)
{
    const SegmentPtr segment = addLine(1, 2, 9, 2);
    segment->setSelected(true);
    MeshSegmentDialog* dialog = openSegmentWindow();

    applySubdivision(dialog, "", "2.50");
    EXPECT_TRUE(segment->isSelected());
    EXPECT_EQ(segment->getNumberSdv(), 1);

    applySubdivision(dialog, "3", "");
    EXPECT_TRUE(segment->isSelected());
    EXPECT_EQ(segment->getNumberSdv(), 1);

    QTest::mouseClick(dialog->buttonClose, Qt::LeftButton);
    dialog = openSegmentWindow();
    EXPECT_EQ(dialog->lineEditNumSubdiv->text(), "3");
    EXPECT_EQ(dialog->lineEditRatio->text(), "2.5");
}

// Closing by the title bar unchecks the command; the next opening is a fresh
// window with the values applied last.
TEST_F(SegmentSubdivWindowTest, ReopenedWindowShowsTheLastAppliedValues)
{
    MeshSegmentDialog* dialog = openSegmentWindow();
    applySubdivision(dialog, "7", "2.00");
    typeInto(dialog->lineEditNumSubdiv, "9");

    dialog->close();
    EXPECT_FALSE(controller->actionBoundaryMesh->isChecked());

    dialog = openSegmentWindow();
    EXPECT_TRUE(controller->actionBoundaryMesh->isChecked());
    EXPECT_EQ(dialog->lineEditNumSubdiv->text(), "7");
    EXPECT_EQ(dialog->lineEditRatio->text(), "2.0");
}

TEST_F(SegmentSubdivWindowTest, CloseButtonAndMainWindowCloseTheWindow)
{
    MeshSegmentDialog* dialog = openSegmentWindow();
    QTest::mouseClick(dialog->buttonClose, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(controller->actionBoundaryMesh->isChecked());

    dialog = openSegmentWindow();
    controller->close();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(controller->actionBoundaryMesh->isChecked());
}

} // namespace
