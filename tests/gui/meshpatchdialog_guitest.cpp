/*
 * Tests the Patch Meshing window, opened through the mesh window fixture, against regions added to
 * the model: its form, its exclusive generator choices, which settings each choice enables, the
 * messages for bad settings and the meshes Apply makes. Regions first get boundary subdivisions
 * through the segment window, since the element counts checked here follow from them; a square
 * with two parts per side gives 4 bilinear elements. A MessageBoxCatcher scoped around a click
 * counts only the boxes from that Apply. Opening, closing and reopening are checked against the
 * Domain Mesh action's checked state.
 */
#include "gui/meshpatchdialog.h"

#include "guisupport/formchecks.h"
#include "guisupport/messageboxcatcher.h"
#include "gui/meshwindowfixture.h"

namespace {

class PatchMeshingWindowTest : public MeshWindowFixture {
  protected:
    // The choice is clicked before Apply because Apply meshes with whichever generator is checked
    // at that moment.
    void apply(MeshPatchDialog* dialog, QRadioButton* choice) const
    {
        QTest::mouseClick(choice, Qt::LeftButton);
        QTest::mouseClick(dialog->buttonApply, Qt::LeftButton);
    }

    // Every side of the patch divided into n parts.
    void subdivide(const PatchPtr& patch, int n) const
    {
        // Selecting every side lets one Apply in the segment window give each side the same count
        // n with ratio 1.00.
        for (const SegmentPtr& side : patch->getSegments())
            side->setSelected(true);
        MeshSegmentDialog* dialog = openSegmentWindow();
        // QByteArray::number turns n into text to type into the segment window's field.
        applySubdivision(dialog, QByteArray::number(n).constData(), "1.00");
        QTest::mouseClick(dialog->buttonClose, Qt::LeftButton);
    }
};

TEST_F(PatchMeshingWindowTest, FormHasItsGeometryFontsTextsAndOneChoice)
{
    const MeshPatchDialog* dialog = openPatchWindow();
    expectFormWindow(dialog, {"MeshPatchDialog", "Patch Meshing", QSize(310, 345), false});
    const std::vector<FormWidget> widgets = {
        {"layoutWidget", QRect(20, 295, 211, 33), 0, nullptr},
        {"radioButtonBilinear", QRect(30, 20, 181, 17), 10, "Bilinear Mapping"},
        {"radioButtonTrilinear", QRect(30, 60, 181, 17), 10, "Trilinear Mapping"},
        {"radioButtonDelaunay", QRect(30, 100, 211, 17), 10, "Delaunay Triangulation"},
        {"radioButtonQualityTriangles", QRect(30, 140, 211, 17), 10, "Quality Triangles"},
        {"radioButtonQuadrilaterals", QRect(30, 180, 211, 17), 10, "Quadrilaterals"},
        {"labelMinimumAngle", QRect(40, 220, 101, 21), 10, "Minimum angle ="},
        {"lineEditMinimumAngle", QRect(150, 220, 91, 21), 10, "30.0"},
        {"labelDegrees", QRect(247, 220, 51, 21), 10, "degrees"},
        {"labelElementSize", QRect(40, 255, 101, 21), 10, "Element size ="},
        {"lineEditElementSize", QRect(150, 255, 91, 21), 10, ""},
    };
    expectFormWidgets(dialog, widgets);
    // The element size field starts empty; its placeholder says that an empty field takes the size
    // from the boundary.
    EXPECT_EQ(dialog->lineEditElementSize->placeholderText(), "from boundary");
    // Bilinear is the default choice; the loop names any other choice it finds checked.
    EXPECT_TRUE(dialog->radioButtonBilinear->isChecked());
    for (const QRadioButton* other :
         {dialog->radioButtonTrilinear, dialog->radioButtonDelaunay,
          dialog->radioButtonQualityTriangles, dialog->radioButtonQuadrilaterals})
        EXPECT_FALSE(other->isChecked()) << other->objectName().toStdString();
    EXPECT_EQ(dialog->buttonApply->text(), "Apply");
    EXPECT_EQ(dialog->buttonClose->text(), "Close");
}

TEST_F(PatchMeshingWindowTest, ChoicesAreExclusive)
{
    MeshPatchDialog* dialog = openPatchWindow();
    // The choices form one exclusive group, so clicking Delaunay clears the default Bilinear.
    QTest::mouseClick(dialog->radioButtonDelaunay, Qt::LeftButton);
    EXPECT_TRUE(dialog->radioButtonDelaunay->isChecked());
    EXPECT_FALSE(dialog->radioButtonBilinear->isChecked());
    EXPECT_FALSE(dialog->radioButtonTrilinear->isChecked());
}

// Each setting is enabled only while a generator that uses it is checked:
// the quadrilaterals take an element size but no minimum angle.
TEST_F(PatchMeshingWindowTest, SettingsAreEnabledForTheGeneratorsThatUseThem)
{
    MeshPatchDialog* dialog = openPatchWindow();
    const struct {
        QRadioButton* choice;
        bool angle;
        bool size;
    } cases[] = {
        {dialog->radioButtonQualityTriangles, true, true},
        {dialog->radioButtonDelaunay, false, false},
        {dialog->radioButtonQuadrilaterals, false, true},
        {dialog->radioButtonTrilinear, false, false},
        {dialog->radioButtonBilinear, false, false},
    };
    // With the default Bilinear choice, both settings start disabled.
    EXPECT_FALSE(dialog->lineEditMinimumAngle->isEnabled());
    EXPECT_FALSE(dialog->lineEditElementSize->isEnabled());
    // The order turns each setting on and then off again (angle on, then off; size on, off, on,
    // off), so a setting left enabled by the previous choice is caught.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice->objectName().toStdString());
        QTest::mouseClick(c.choice, Qt::LeftButton);
        EXPECT_EQ(dialog->lineEditMinimumAngle->isEnabled(), c.angle);
        EXPECT_EQ(dialog->labelMinimumAngle->isEnabled(), c.angle);
        EXPECT_EQ(dialog->lineEditElementSize->isEnabled(), c.size);
        EXPECT_EQ(dialog->labelElementSize->isEnabled(), c.size);
    }
}

// Fields the generator cannot use mesh nothing and say so, once per Apply.
TEST_F(PatchMeshingWindowTest, BadSettingsAreRefusedWithAMessage)
{
    const PatchPtr square = addRegion({{1, 1}, {5, 1}, {5, 5}, {1, 5}});
    MeshPatchDialog* dialog = openPatchWindow();
    // Quality triangles is the one choice that enables both fields, so both can be tested.
    QTest::mouseClick(dialog->radioButtonQualityTriangles, Qt::LeftButton);
    const struct {
        const char* angle;
        const char* size;
        const char* message;
    } cases[] = {
        {"", "", "The minimum angle must be a number of degrees."},
        {"thirty", "", "The minimum angle must be a number of degrees."},
        {"0", "", "The minimum angle must be above 0 and at most 33.0 degrees."},
        {"33.5", "", "The minimum angle must be above 0 and at most 33.0 degrees."},
        {"-20", "", "The minimum angle must be above 0 and at most 33.0 degrees."},
        {"30", "small",
         "The element size must be a number, or empty to take it from the "
         "boundary spacing."},
        {"30", "-0.5",
         "The element size must be a finite number, 0 or more (0 takes it from "
         "the boundary spacing)."},
        {"30", "inf",
         "The element size must be a finite number, 0 or more (0 takes it from "
         "the boundary spacing)."},
    };
    // The angle must lie above 0 and at most 33.0, so 0, 33.5 and -20 all fail; an empty size is
    // allowed, so each size case pairs with the valid angle 30.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.angle) + " / " + c.size);
        // Selected again each round so that a refusal can be told apart from a successful Apply,
        // which would deselect it.
        square->setSelected(true);
        typeInto(dialog->lineEditMinimumAngle, c.angle);
        typeInto(dialog->lineEditElementSize, c.size);
        // A catcher made per case counts only this Apply's boxes, and exactly one is expected.
        MessageBoxCatcher catcher;
        QTest::mouseClick(dialog->buttonApply, Qt::LeftButton);
        ASSERT_EQ(catcher.getBoxes().size(), 1u);
        EXPECT_EQ(catcher.getBoxes()[0].text,
                  QStringLiteral("Cannot mesh region:\n") + QString::fromLatin1(c.message));
        // A refused Apply leaves the square unmeshed and still selected.
        EXPECT_TRUE(square->getMesh().elements.empty());
        EXPECT_TRUE(square->isSelected());
    }
}

// Each new choice meshes the selected region with its generator and the
// settings in the fields; Enter in a field applies as the Apply button does.
TEST_F(PatchMeshingWindowTest, NewChoicesMeshWithTheirSettingsAndEnterApplies)
{
    const PatchPtr square = addRegion({{1, 1}, {5, 1}, {5, 5}, {1, 5}});
    // Four parts per side give the generators boundary nodes to build from.
    subdivide(square, 4);
    MeshPatchDialog* dialog = openPatchWindow();
    const struct {
        QRadioButton* choice;
        const char* angle; // null: the field is disabled
        const char* size;
        int code;
        // Compared as {minimum angle, element size}: an empty size is stored as 0.0, and
        // quadrilaterals, which take no angle, store 30.0 even though the previous case typed 25.
        MeshSettings settings;
        // Corners per element: 3 for triangles, 4 for quadrilaterals.
        std::size_t corners;
        bool byEnter;
    } cases[] = {
        {dialog->radioButtonQualityTriangles,
         "25",
         "",
         MeshGenerator::QUALITY_TRIANGLES,
         {25.0, 0.0},
         3,
         false},
        {dialog->radioButtonQuadrilaterals,
         nullptr,
         "0.8",
         MeshGenerator::QUADRILATERALS,
         {30.0, 0.8},
         4,
         false},
        {dialog->radioButtonQualityTriangles,
         "32.5",
         "0.5",
         MeshGenerator::QUALITY_TRIANGLES,
         {32.5, 0.5},
         3,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // A successful Apply clears the selection, so the square is selected again each round.
        square->setSelected(true);
        QTest::mouseClick(c.choice, Qt::LeftButton);
        if (c.angle)
            typeInto(dialog->lineEditMinimumAngle, c.angle);
        typeInto(dialog->lineEditElementSize, c.size);
        // The last case presses Return in the size field instead of clicking Apply and expects the
        // same mesh.
        if (c.byEnter)
            QTest::keyClick(dialog->lineEditElementSize, Qt::Key_Return);
        else
            QTest::mouseClick(dialog->buttonApply, Qt::LeftButton);
        EXPECT_FALSE(square->isSelected());
        EXPECT_EQ(square->getMeshGenerator(), c.code);
        EXPECT_EQ(square->getMeshSettings(), c.settings);
        ASSERT_FALSE(square->getMesh().elements.empty());
        for (const MeshElement& element : square->getMesh().elements)
            EXPECT_EQ(element.size(), c.corners);
    }
    // Every Apply here goes into the undo history, and the last step is named "Mesh".
    EXPECT_EQ(controller->getHistory().undoName(), "Mesh");
}

TEST_F(PatchMeshingWindowTest, ApplyMeshesTheSelectedRegionsAndShowsTheMeshLines)
{
    const PatchPtr square = addRegion({{1, 1}, {5, 1}, {5, 5}, {1, 5}});
    const PatchPtr other = addRegion({{6, 1}, {9, 1}, {9, 4}, {6, 4}});
    // Two parts per side on the square from 1 to 5 put nodes at 3, giving a 2 by 2 bilinear mesh
    // of 4 elements with inner lines x = 3 and y = 3.
    subdivide(square, 2);
    // Only the square is selected, so the other region must stay unmeshed.
    square->setSelected(true);

    MeshPatchDialog* dialog = openPatchWindow();
    QTest::mouseClick(dialog->buttonApply, Qt::LeftButton);

    EXPECT_FALSE(square->isSelected());
    EXPECT_EQ(square->getMesh().elements.size(), 4u);
    EXPECT_TRUE(other->getMesh().elements.empty());
    // (3, 2) and (2, 3) lie on the inner mesh lines; (2, 2) is the centre of an element and shows
    // no mesh colour.
    const QColor meshColor = pixelColor(DrawStyle::COLOR_MESH);
    EXPECT_TRUE(driver->showsNear(3.0, 2.0, meshColor));
    EXPECT_TRUE(driver->showsNear(2.0, 3.0, meshColor));
    EXPECT_FALSE(driver->showsNear(2.0, 2.0, meshColor));
}

// A refused region stays selected and one "Attention" box per Apply says
// what the generator needs, however many regions are selected.
TEST_F(PatchMeshingWindowTest, ApplyUsesTheCheckedGeneratorAndSaysWhyItRefuses)
{
    // Three boundary curves, so bilinear mapping refuses the triangle while trilinear mapping
    // takes it.
    const PatchPtr triangle = addRegion({{1, 1}, {7, 1}, {4, 6}});
    const PatchPtr other = addRegion({{8, 1}, {9, 1}, {9, 2}});
    subdivide(triangle, 3);
    MeshPatchDialog* dialog = openPatchWindow();

    triangle->setSelected(true);
    // Both regions are selected, yet only one box may appear for the Apply.
    other->setSelected(true);
    {
        MessageBoxCatcher catcher;
        apply(dialog, dialog->radioButtonBilinear);
        ASSERT_EQ(catcher.getBoxes().size(), 1u);
        EXPECT_EQ(catcher.getBoxes()[0].title, "Attention");
        EXPECT_EQ(catcher.getBoxes()[0].text,
                  "Cannot mesh region:\nBilinear mapping needs four boundary curves, with equal "
                  "subdivisions on opposite sides.");
    }
    EXPECT_TRUE(triangle->getMesh().elements.empty());
    EXPECT_TRUE(triangle->isSelected());
    // Deselecting the other region leaves only the triangle, which stayed selected after the
    // refusal, for the next Apply.
    other->setSelected(false);

    apply(dialog, dialog->radioButtonTrilinear);
    // Three parts per side give 3 × 3 = 9 elements.
    EXPECT_EQ(triangle->getMesh().elements.size(), 9u);

    // The trilinear Apply deselected the triangle, so it is selected again before Delaunay.
    triangle->setSelected(true);
    apply(dialog, dialog->radioButtonDelaunay);
    // The boundary has 3 × 3 = 9 nodes, so more than 9 points means Delaunay added points inside
    // the triangle.
    EXPECT_GT(triangle->getMesh().points.size(), 9u);
}

// Every opening is a fresh window, back to the bilinear choice; closing by
// the title bar unchecks the command.
TEST_F(PatchMeshingWindowTest, ReopenedWindowIsBackToBilinear)
{
    MeshPatchDialog* dialog = openPatchWindow();
    // Delaunay is checked and applied before closing, so the reopened window shows the choice was
    // not kept.
    apply(dialog, dialog->radioButtonDelaunay);

    dialog->close();
    // Closing by the title bar also unchecks the command.
    EXPECT_FALSE(controller->actionDomainMesh->isChecked());

    dialog = openPatchWindow();
    EXPECT_TRUE(controller->actionDomainMesh->isChecked());
    EXPECT_TRUE(dialog->radioButtonBilinear->isChecked());
    EXPECT_FALSE(dialog->radioButtonDelaunay->isChecked());
}

TEST_F(PatchMeshingWindowTest, DomainMeshCloseButtonAndMainWindowCloseTheWindow)
{
    MeshPatchDialog* dialog = openPatchWindow();
    // Triggering Domain Mesh while its window is open closes the window.
    controller->actionDomainMesh->trigger();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(controller->actionDomainMesh->isChecked());

    dialog = openPatchWindow();
    QTest::mouseClick(dialog->buttonClose, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(controller->actionDomainMesh->isChecked());

    dialog = openPatchWindow();
    // Closing the main window closes the patch window with it.
    controller->close();
    EXPECT_FALSE(dialog->isVisible());
}

} // namespace
