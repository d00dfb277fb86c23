/*
 * Drives the segment subdivision window through the main window: each test opens it with
 * openSegmentWindow, which triggers the Boundary Mesh command and waits until the window is
 * exposed, then types into its fields and presses Apply, Enter or Close. Applying writes a count
 * of parts to every selected segment and clears their selection; a field that cannot be read stops
 * the apply. The values last applied outlive the window and fill the next one opened. The status
 * line reports the parts made, and an element size that is not a positive number is refused in a
 * message box.
 */
#include "gui/meshsegmentdialog.h"

#include "curves/polyline.h"
#include "guisupport/formchecks.h"
#include "guisupport/messageboxcatcher.h"
#include "gui/meshwindowfixture.h"

namespace {

using SegmentSubdivWindowTest = MeshWindowFixture;

TEST_F(SegmentSubdivWindowTest, FormHasItsFixedGeometryFontsTextsAndMasks)
{
    const MeshSegmentDialog* dialog = openSegmentWindow();
    expectFormWindow(dialog, {"MeshSegmentDialog", "Segment Subdiv", QSize(270, 200), true});
    // Each entry gives an object name, its geometry inside the form, a font size and its text; the
    // layout holder carries 0 and no text.
    const std::vector<FormWidget> widgets = {
        {"layoutWidget", QRect(20, 155, 231, 33), 0, nullptr},
        {"radioButtonNumSubdiv", QRect(10, 20, 131, 21), 10, "Subdivisions ="},
        {"lineEditNumSubdiv", QRect(150, 20, 51, 21), 10, "1"},
        {"radioButtonElementSize", QRect(10, 50, 131, 21), 10, "Element size ="},
        {"lineEditElementSize", QRect(150, 50, 71, 21), 10, "1.0"},
        {"labelRatio", QRect(90, 80, 51, 21), 10, "Ratio = "},
        {"lineEditRatio", QRect(150, 80, 51, 21), 10, "1.0"},
        {"labelStatus", QRect(10, 115, 251, 21), 10, ""},
    };
    expectFormWidgets(dialog, widgets);
    EXPECT_EQ(dialog->buttonApply->text(), "Apply");
    EXPECT_EQ(dialog->buttonClose->text(), "Close");
    EXPECT_TRUE(dialog->radioButtonNumSubdiv->isChecked());
    EXPECT_FALSE(dialog->radioButtonElementSize->isChecked());
    // The count's mask of two 9s wants two digits and the ratio's mask one digit, a point and two
    // digits, which is why the tests type ratios such as "1.00"; the element size has no mask, so
    // free text like "abc" or "inf" can reach the refusal check.
    EXPECT_EQ(dialog->lineEditNumSubdiv->inputMask(), "99");
    EXPECT_EQ(dialog->lineEditRatio->inputMask(), "9.99");
    EXPECT_EQ(dialog->lineEditElementSize->inputMask(), "");
    EXPECT_EQ(dialog->lineEditRatio->alignment(), Qt::AlignCenter);
}

TEST_F(SegmentSubdivWindowTest, BoundaryMeshOpensAndClosesTheWindow)
{
    const MeshSegmentDialog* dialog = openSegmentWindow();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(controller->actionBoundaryMesh->isChecked());

    // The command toggles: triggering it while checked hides the window and unchecks it.
    controller->actionBoundaryMesh->trigger();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(controller->actionBoundaryMesh->isChecked());
}

TEST_F(SegmentSubdivWindowTest, ApplySubdividesTheSelectedSegmentsAndShowsTheirPoints)
{
    const SegmentPtr selected = addLine(1, 2, 9, 2);
    const SegmentPtr other = addLine(1, 6, 9, 6);
    selected->setSelected(true);

    // Four parts on the 8-unit line from x = 1 put nodes at x = 3, 5 and 7, so (3, 2) shows a node
    // and the same spot on the unselected line does not.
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

    // "05" fills the two-digit mask and is read as 5.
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

    // The empty count stops the apply, yet the readable ratio is stored and comes back later as
    // "2.5".
    applySubdivision(dialog, "", "2.50");
    EXPECT_TRUE(segment->isSelected());
    EXPECT_EQ(segment->getNumberSdv(), 1);

    // Here the count 3 is stored although the empty ratio stops the apply.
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
    // Typed but never applied, so the reopened window still shows 7.
    typeInto(dialog->lineEditNumSubdiv, "9");

    dialog->close();
    EXPECT_FALSE(controller->actionBoundaryMesh->isChecked());

    dialog = openSegmentWindow();
    EXPECT_TRUE(controller->actionBoundaryMesh->isChecked());
    EXPECT_EQ(dialog->lineEditNumSubdiv->text(), "7");
    // The applied "2.00" is shown back as "2.0".
    EXPECT_EQ(dialog->lineEditRatio->text(), "2.0");
}

// Enter in any field applies, even with a count of one digit, which does not
// fill the count's mask.
TEST_F(SegmentSubdivWindowTest, EnterInAFieldApplies)
{
    const SegmentPtr segment = addLine(1, 2, 9, 2);
    MeshSegmentDialog* dialog = openSegmentWindow();
    // Each row gives the field typed into, its text and the parts expected; the other fields keep
    // what earlier rows left, so the ratio row still divides into 4, and the size 4 on the 8-unit
    // line gives 8 / 4 = 2.
    const struct {
        QLineEdit* field;
        const char* text;
        int parts;
    } cases[] = {
        {dialog->lineEditNumSubdiv, "4", 4},
        {dialog->lineEditRatio, "2.00", 4},
        {dialog->lineEditElementSize, "4", 2},
        {dialog->lineEditNumSubdiv, "12", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Every apply clears the selection, so each row selects the segment again.
        segment->setSelected(true);
        typeInto(c.field, c.text);
        QTest::keyClick(c.field, Qt::Key_Return);
        EXPECT_FALSE(segment->isSelected());
        EXPECT_EQ(segment->getNumberSdv(), c.parts);
    }
    segment->setSelected(true);
    // The keypad Enter applies as Return does, with the values already in the fields.
    QTest::keyClick(dialog->lineEditRatio, Qt::Key_Enter);
    EXPECT_FALSE(segment->isSelected());
}

// Typing an element size chooses it: a 2-unit and an 8-unit line get parts
// of the same length, and the status line says how many parts were made.
TEST_F(SegmentSubdivWindowTest, ElementSizeGivesEachCurveItsCount)
{
    const SegmentPtr shortLine = addLine(1, 2, 3, 2);
    const SegmentPtr longLine = addLine(1, 6, 9, 6);
    shortLine->setSelected(true);
    longLine->setSelected(true);
    MeshSegmentDialog* dialog = openSegmentWindow();

    typeInto(dialog->lineEditElementSize, "0.5");
    // Typing into the size field alone switches the choice to its button.
    EXPECT_TRUE(dialog->radioButtonElementSize->isChecked());
    QTest::mouseClick(dialog->buttonApply, Qt::LeftButton);

    // 2 / 0.5 = 4 and 8 / 0.5 = 16, which makes the 20 parts on the status line.
    EXPECT_EQ(shortLine->getNumberSdv(), 4);
    EXPECT_EQ(longLine->getNumberSdv(), 16);
    EXPECT_EQ(dialog->labelStatus->text(), "Made 20 parts on 2 curves.");

    QTest::mouseClick(dialog->buttonClose, Qt::LeftButton);
    dialog = openSegmentWindow();
    EXPECT_TRUE(dialog->radioButtonElementSize->isChecked());
    EXPECT_EQ(dialog->lineEditElementSize->text(), "0.5");
    // The status line starts empty in a new window.
    EXPECT_EQ(dialog->labelStatus->text(), "");
}

// A polyline gets a node at each corner: more parts than asked for, which
// the status line tells.
TEST_F(SegmentSubdivWindowTest, StatusTellsThePartsThatCornersAdd)
{
    model().insertCurve(std::make_shared<Polyline>(std::vector<PntPtr>{
                            std::make_shared<Pnt2D>(1, 1), std::make_shared<Pnt2D>(5, 1),
                            std::make_shared<Pnt2D>(5, 5), std::make_shared<Pnt2D>(1, 5)}),
                        0.01);
    // The inserted polyline is the last segment of the model.
    const SegmentPtr polyline = model().getSegments().back();
    polyline->setSelected(true);
    MeshSegmentDialog* dialog = openSegmentWindow();

    typeInto(dialog->lineEditNumSubdiv, "2");
    QTest::keyClick(dialog->lineEditNumSubdiv, Qt::Key_Return);

    // Asked for 2, the polyline ends with 3 parts once its corners are added as nodes.
    EXPECT_EQ(polyline->getNumberSdv(), 3);
    EXPECT_EQ(dialog->labelStatus->text(), "Made 3 parts on 1 curve.");
}

// A size that is no positive number is refused with the rule, and changes
// nothing; the count stays the choice of its button.
TEST_F(SegmentSubdivWindowTest, ElementSizeThatIsNoPositiveNumberIsRefused)
{
    const SegmentPtr segment = addLine(1, 2, 9, 2);
    MeshSegmentDialog* dialog = openSegmentWindow();
    for (const char* size : {"0", "-1", "abc", "", "inf"}) {
        SCOPED_TRACE(size);
        segment->setSelected(true);
        // The catcher records each message box instead of showing it, so the test can read its
        // text.
        MessageBoxCatcher catcher;
        typeInto(dialog->lineEditElementSize, size);
        // The button is checked directly, so every case goes through the size check whatever
        // typing its text does to the choice.
        dialog->radioButtonElementSize->setChecked(true);
        QTest::keyClick(dialog->lineEditElementSize, Qt::Key_Return);
        ASSERT_EQ(catcher.getBoxes().size(), 1u);
        EXPECT_EQ(catcher.getBoxes()[0].text,
                  "Cannot subdivide:\nThe element size must be a number greater than 0.");
        EXPECT_TRUE(segment->isSelected());
        EXPECT_EQ(segment->getNumberSdv(), 1);
    }
}

TEST_F(SegmentSubdivWindowTest, CloseButtonAndMainWindowCloseTheWindow)
{
    MeshSegmentDialog* dialog = openSegmentWindow();
    QTest::mouseClick(dialog->buttonClose, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(controller->actionBoundaryMesh->isChecked());

    dialog = openSegmentWindow();
    // Closing the main window also hides the subdivision window and unchecks its command.
    controller->close();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(controller->actionBoundaryMesh->isChecked());
}

} // namespace
