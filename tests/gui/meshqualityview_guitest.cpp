#include "gui/meshwindowfixture.h"

#include <QImage>

#include <cmath>
#include <cstdlib>

namespace {

// View > Mesh Quality fills each element of the canvas with its quality
// colour and shows the legend; off again, the canvas shows the plain colours.
class MeshQualityViewTest : public MeshWindowFixture {
  protected:
    // Meshes the selected regions with the generator of the radio button.
    void mesh(const PatchPtr& patch, QRadioButton* MeshPatchDialog::*choice) const
    {
        patch->setSelected(true);
        MeshPatchDialog* dialog = openPatchWindow();
        QTest::mouseClick(dialog->*choice, Qt::LeftButton);
        QTest::mouseClick(dialog->buttonApply, Qt::LeftButton);
        QTest::mouseClick(dialog->buttonClose, Qt::LeftButton);
    }

    // Within one step of 8-bit rounding in each channel.
    static bool isNear(QColor shown, QColor expected)
    {
        return std::abs(shown.red() - expected.red()) <= 1 &&
               std::abs(shown.green() - expected.green()) <= 1 &&
               std::abs(shown.blue() - expected.blue()) <= 1;
    }

    // The legend bar's pixel at the fraction of its length inside its
    // outline, from its left end: the bar lies 10 pixels from the lower left
    // corner, 120 by 12 pixels.
    QColor legendAt(double fraction) const
    {
        const QImage image = canvas->grabFramebuffer();
        const int x = 12 + static_cast<int>(fraction * 115);
        return image.pixelColor(x, image.height() - 16);
    }
};

TEST_F(MeshQualityViewTest, ElementsTakeTheirQualityColoursAndTheLegendShowsTheRamp)
{
    // Four squares (ideal) beside one right triangle with sides 3, 4 and 5,
    // whose inscribed radius is 1 and circumscribed one 5/2.
    const PatchPtr square = addRegion({{1, 1}, {5, 1}, {5, 5}, {1, 5}});
    for (const SegmentPtr& side : square->getSegments())
        side->setSelected(true);
    MeshSegmentDialog* sides = openSegmentWindow();
    applySubdivision(sides, "2", "1.00");
    QTest::mouseClick(sides->buttonClose, Qt::LeftButton);
    mesh(square, &MeshPatchDialog::radioButtonBilinear);
    const PatchPtr triangle = addRegion({{6, 1}, {10, 1}, {6, 4}});
    mesh(triangle, &MeshPatchDialog::radioButtonTrilinear);
    ASSERT_EQ(square->getMesh().elements.size(), 4u);
    ASSERT_EQ(triangle->getMesh().elements.size(), 1u);
    const Pnt2D inSquare(2.0, 2.0);
    const Pnt2D inTriangle(22.0 / 3.0, 2.0);
    const QColor white = pixelColor(DrawStyle::COLOR_BACKGROUND);

    const QColor plain = pixelColor(DrawStyle::COLOR_PATCH);
    EXPECT_EQ(driver->colorAt(inSquare.x, inSquare.y), plain);
    EXPECT_EQ(driver->colorAt(inTriangle.x, inTriangle.y), plain);
    EXPECT_EQ(legendAt(0.5), white);

    controller->actionMeshQuality->trigger();
    ASSERT_TRUE(controller->actionMeshQuality->isChecked());
    EXPECT_TRUE(
        isNear(driver->colorAt(inSquare.x, inSquare.y), pixelColor(DrawStyle::COLOR_QUALITY_GOOD)));
    EXPECT_TRUE(isNear(driver->colorAt(inTriangle.x, inTriangle.y),
                       pixelColor(DrawStyle::qualityColor(2.0 * 1.0 / 2.5))))
        << driver->colorAt(inTriangle.x, inTriangle.y).name().toStdString();
    const QColor poor = legendAt(0.0);
    const QColor fair = legendAt(0.5);
    const QColor good = legendAt(1.0);
    EXPECT_TRUE(poor.red() > 200 && poor.green() < 60) << poor.name().toStdString();
    EXPECT_TRUE(fair.red() > 200 && fair.green() > 180) << fair.name().toStdString();
    EXPECT_TRUE(good.red() < 60 && good.green() > 150) << good.name().toStdString();

    controller->actionMeshQuality->trigger();
    EXPECT_EQ(driver->colorAt(inSquare.x, inSquare.y), plain);
    EXPECT_EQ(driver->colorAt(inTriangle.x, inTriangle.y), plain);
    EXPECT_EQ(legendAt(0.5), white);
}

} // namespace
