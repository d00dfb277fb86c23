/*
 * Drives the segment subdivision window through the main window's boundary-mesh command, checking
 * its fixed layout, the command toggling it, and what Apply does to the model. The fixture's
 * open() triggers that command and waits until the dialog is on screen. apply() types into the
 * masked count and ratio fields and then clicks Apply, so values pass through the input masks as
 * typed keys would. Applying sets the subdivision count of the selected segments and clears their
 * selection, while an unreadable field leaves the segments untouched. A reopened window shows the
 * last applied values.
 */
#include "mesh/meshsegmentdialog.h"

#include "guisupport/formchecks.h"
#include "mesh/meshwindowfixture.h"

#include <QApplication>
#include <QLabel>

namespace {

class SegmentSubdivWindowTest : public MeshWindowFixture {
  protected:
    // Triggering the command toggles the window, so call this only while it is closed; the dialog
    // is fetched after the trigger because a reopened window can be a fresh one.
    MeshSegmentDialog* open() const
    {
        controller->actionBoundaryMesh->trigger();
        MeshSegmentDialog* dialog = controller->getMeshSegmentDialog();
        // EXPECT rather than ASSERT, since gtest's fatal assertions cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        return dialog;
    }

    // Types the two fields and presses Apply.
    void apply(MeshSegmentDialog* dialog, const char* count, const char* ratio) const
    {
        typeInto(dialog->lineEditNumSubdiv, count);
        typeInto(dialog->lineEditRatio, ratio);
        QTest::mouseClick(dialog->buttonApply, Qt::LeftButton);
    }
};

TEST_F(SegmentSubdivWindowTest, FormHasItsFixedGeometryFontsTextsAndMasks)
{
    const MeshSegmentDialog* dialog = open();
    EXPECT_EQ(dialog->objectName(), "MeshSegmentDialog");
    EXPECT_EQ(dialog->windowTitle(), "Segment Subdiv");
    EXPECT_EQ(dialog->minimumSize(), QSize(270, 180));
    EXPECT_EQ(dialog->maximumSize(), QSize(270, 180));
    EXPECT_EQ(dialog->parentWidget(), nullptr);

    const struct {
        const char* name;
        QRect geometry;
        const char* text;
    } widgets[] = {
        {"layoutWidget", QRect(20, 130, 231, 33), nullptr},
        {"lineEditNumSubdiv", QRect(140, 30, 51, 21), "1"},
        {"labelSubdiv", QRect(50, 30, 81, 21), "Subdivisions ="},
        {"labelRatio", QRect(90, 80, 51, 21), "Ratio = "},
        {"lineEditRatio", QRect(140, 80, 51, 21), "1.0"},
    };
    for (const auto& expected : widgets) {
        const auto* widget = dialog->findChild<QWidget*>(expected.name);
        ASSERT_NE(widget, nullptr) << expected.name;
        if (qobject_cast<const QLabel*>(widget) != nullptr)
            expectWholeTextAt(widget, expected.geometry);
        else
            EXPECT_EQ(widget->geometry(), expected.geometry) << expected.name;
        // Only layoutWidget has no text, so it is checked for geometry alone; the rest must also
        // use a 10-point font.
        if (expected.text != nullptr) {
            // Reading the text as a property covers labels and line edits alike.
            EXPECT_EQ(widget->property("text").toString(), expected.text) << expected.name;
            EXPECT_EQ(widget->font().pointSize(), 10) << expected.name;
        }
    }
    EXPECT_EQ(dialog->buttonApply->text(), "Apply");
    EXPECT_EQ(dialog->buttonClose->text(), "Close");
    EXPECT_EQ(dialog->lineEditNumSubdiv->inputMask(), "99");
    EXPECT_EQ(dialog->lineEditRatio->inputMask(), "9.99");
    EXPECT_EQ(dialog->lineEditRatio->alignment(), Qt::AlignCenter);
}

TEST_F(SegmentSubdivWindowTest, BoundaryMeshOpensAndClosesTheWindow)
{
    const MeshSegmentDialog* dialog = open();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(controller->actionBoundaryMesh->isChecked());

    controller->actionBoundaryMesh->trigger();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(controller->actionBoundaryMesh->isChecked());
}

// The selected line runs from x = 1 to 9, so 4 parts at ratio 1.00 should put subdivision points
// at x = 3, 5 and 7. The test looks for the one at (3, 2) and expects none at (3, 6) on the
// unselected line.
TEST_F(SegmentSubdivWindowTest, ApplySubdividesTheSelectedSegmentsAndShowsTheirPoints)
{
    const SegmentPtr selected = addLine(1, 2, 9, 2);
    const SegmentPtr other = addLine(1, 6, 9, 6);
    selected->setSelected(true);

    apply(open(), "4", "1.00");

    EXPECT_FALSE(selected->isSelected());
    EXPECT_EQ(selected->getNumberSdv(), 4);
    EXPECT_EQ(other->getNumberSdv(), 1);
    const QColor sdvColor = pixelColor(view().getColorSdvPoint());
    EXPECT_TRUE(driver->showsNear(3.0, 2.0, sdvColor));
    EXPECT_FALSE(driver->showsNear(3.0, 6.0, sdvColor));
}

TEST_F(SegmentSubdivWindowTest, CountTypedWithALeadingZeroReadsAsItsNumber)
{
    const SegmentPtr segment = addLine(1, 2, 9, 2);
    segment->setSelected(true);

    // The two-digit mask lets a leading zero through, and "05" must be stored as 5.
    apply(open(), "05", "1.00");

    EXPECT_EQ(segment->getNumberSdv(), 5);
}

// A field left without a number keeps its stored value and nothing is
// applied; a readable field is stored all the same.
TEST_F(SegmentSubdivWindowTest, UnreadableFieldAppliesNothing)
{
    const SegmentPtr segment = addLine(1, 2, 9, 2);
    segment->setSelected(true);
    MeshSegmentDialog* dialog = open();

    // An empty count blocks the apply, yet the readable ratio 2.50 is still stored, as the
    // reopened fields show below.
    apply(dialog, "", "2.50");
    EXPECT_TRUE(segment->isSelected());
    EXPECT_EQ(segment->getNumberSdv(), 1);

    apply(dialog, "3", "");
    EXPECT_TRUE(segment->isSelected());
    EXPECT_EQ(segment->getNumberSdv(), 1);

    QTest::mouseClick(dialog->buttonClose, Qt::LeftButton);
    dialog = open();
    EXPECT_EQ(dialog->lineEditNumSubdiv->text(), "3");
    // The fields are refilled from stored numbers, not from the typed text, so "2.50" comes back
    // as "2.5".
    EXPECT_EQ(dialog->lineEditRatio->text(), "2.5");
}

// Closing by the title bar unchecks the command; the next opening is a fresh
// window with the values applied last.
TEST_F(SegmentSubdivWindowTest, ReopenedWindowShowsTheLastAppliedValues)
{
    MeshSegmentDialog* dialog = open();
    apply(dialog, "7", "2.00");
    // Typed but never applied, so the reopened window must still show 7.
    typeInto(dialog->lineEditNumSubdiv, "9");

    dialog->close();
    EXPECT_FALSE(controller->actionBoundaryMesh->isChecked());

    dialog = open();
    EXPECT_TRUE(controller->actionBoundaryMesh->isChecked());
    EXPECT_EQ(dialog->lineEditNumSubdiv->text(), "7");
    EXPECT_EQ(dialog->lineEditRatio->text(), "2.0");
}

TEST_F(SegmentSubdivWindowTest, CloseButtonAndMainWindowCloseTheWindow)
{
    MeshSegmentDialog* dialog = open();
    QTest::mouseClick(dialog->buttonClose, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(controller->actionBoundaryMesh->isChecked());

    dialog = open();
    // The dialog has no parent widget, as checked above, yet closing the main window must hide it
    // and uncheck the command.
    controller->close();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(controller->actionBoundaryMesh->isChecked());
}

} // namespace
