#include "guisupport/controllerfixture.h"

#include "curves/circle.h"
#include "mesh/meshgenerator.h"
#include "model/drawlist.h"
#include "model/meshpatch.h"
#include "model/meshsegment.h"

#include <QImage>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A model of its own, meshed through the model's commands, whose content the
// window's model then takes (as opening a file gives it).
struct MeshedModel {
    MeshSegment meshSegment;
    MeshPatch meshPatch;
    AppModel model{nullptr, &meshSegment, &meshPatch};

    void addLine(double x0, double y0, double x1, double y1)
    {
        model.insertCurve(std::make_shared<Line>(std::make_shared<Pnt2D>(x0, y0),
                                                 std::make_shared<Pnt2D>(x1, y1)),
                          0.01);
    }

    void addCircle(double cx, double cy, double radius)
    {
        model.insertCurve(std::make_shared<Circle>(std::make_shared<Pnt2D>(cx, cy),
                                                   std::make_shared<Pnt2D>(cx + radius, cy)),
                          0.01);
    }

    void select(const std::vector<std::size_t>& segments)
    {
        model.selectAll();
        model.getSegmentSelection();
        for (std::size_t s = 0; s < model.getSegments().size(); ++s)
            model.getSegments()[s]->setSelected(std::find(segments.begin(), segments.end(), s) !=
                                                segments.end());
        for (const PatchPtr& patch : model.getPatches())
            patch->setSelected(false);
    }

    void subdivide(const std::vector<std::size_t>& segments, int parts, double ratio = 1.0)
    {
        select(segments);
        meshSegment.setNumberOfSubdivisions(parts);
        meshSegment.setSubdivisionRatio(ratio);
        model.applySdvToSelectedSegments();
    }

    void region(const std::vector<std::size_t>& segments)
    {
        select(segments);
        model.createPatch();
    }

    void mesh(std::size_t patch, int generator)
    {
        select({});
        model.getPatches()[patch]->setSelected(true);
        meshPatch.setMeshGenerator(generator);
        model.applyMeshToSelectedPatches();
        model.getPatches()[patch]->setSelected(false);
    }
};

// A square plate on [0, 8] with a round hole at its centre, meshed by
// Delaunay triangulation, and the disk that fills the hole meshed in
// quadrilaterals: elements graded from the sides (sideParts each) to the
// circle (circleParts).
std::unique_ptr<MeshedModel> plateWithDisk(int sideParts, int circleParts)
{
    auto made = std::make_unique<MeshedModel>();
    made->addLine(0, 0, 8, 0);
    made->addLine(8, 0, 8, 8);
    made->addLine(8, 8, 0, 8);
    made->addLine(0, 8, 0, 0);
    made->addCircle(4, 4, 2);
    made->subdivide({0, 1, 2, 3}, sideParts, 1.5);
    made->subdivide({4}, circleParts);
    made->region({0, 1, 2, 3, 4});
    made->region({4});
    made->mesh(0, MeshGenerator::DELAUNAY_TRIANGULATION);
    made->mesh(1, MeshGenerator::QUADRILATERALS);
    return made;
}

class MeshPictureTest : public ControllerFixture {
  protected:
    void show(std::unique_ptr<MeshedModel> made)
    {
        meshed = std::move(made);
        ASSERT_EQ(meshed->model.getPatches().size(), 2u);
        for (const PatchPtr& patch : meshed->model.getPatches())
            ASSERT_FALSE(patch->getMesh().elements.empty());
        model().replaceContent(meshed->model.getSegments(), meshed->model.getPatches());
        controller->actionFit->trigger();
        canvas->resetViewDisplay();
    }

    // The canvas as it draws now, and as the plain drawing draws the same.
    std::pair<QImage, QImage> drawnAndPlain() const
    {
        const QImage drawn = canvas->grabFramebuffer();
        canvas->setPlainDrawing(true);
        const QImage plain = canvas->grabFramebuffer();
        canvas->setPlainDrawing(false);
        return {drawn, plain};
    }

    // The larger side of the bounding box of the smallest and the largest
    // element of all meshes, in pixels of the current window.
    std::pair<double, double> elementPixels() const
    {
        const WorldWindow& window = canvas->getWorldWindow();
        const double pixel = std::max(window.getWidth() / window.getViewportWidth(),
                                      window.getHeight() / window.getViewportHeight());
        double smallest = INFINITY;
        double largest = 0.0;
        for (const PatchPtr& patch : model().getPatches()) {
            const PatchMesh& mesh = patch->getMesh();
            for (const MeshElement& element : mesh.elements) {
                double xmin = INFINITY, xmax = -INFINITY, ymin = INFINITY, ymax = -INFINITY;
                for (const int node : element) {
                    const Pnt2D& p = *mesh.points[static_cast<std::size_t>(node)];
                    xmin = std::min(xmin, p.x);
                    xmax = std::max(xmax, p.x);
                    ymin = std::min(ymin, p.y);
                    ymax = std::max(ymax, p.y);
                }
                const double size = std::max(xmax - xmin, ymax - ymin) / pixel;
                smallest = std::min(smallest, size);
                largest = std::max(largest, size);
            }
        }
        return {smallest, largest};
    }

    std::unique_ptr<MeshedModel> meshed;
};

QRgb rgbOf(const Color& color)
{
    return qRgb(qRound(color[0] * 255), qRound(color[1] * 255), qRound(color[2] * 255));
}

// Each view step as a user takes it: wheel notches about a place on the
// canvas (fractions of its width and height) or a button of the window.
struct ViewStep {
    const char* name;
    std::function<void(AppController&, CanvasDriver&)> act;
};

ViewStep wheelAt(const char* name, double fx, double fy, int notches)
{
    return {name, [=](AppController& controller, CanvasDriver& driver) {
                const GLCanvas& canvas = *controller.getGLCanvas();
                const QPointF place(fx * canvas.width(), fy * canvas.height());
                for (int k = 0; k < std::abs(notches); ++k)
                    driver.wheelAt(place, QPoint(0, notches > 0 ? 120 : -120));
            }};
}

ViewStep press(const char* name, QAction* AppController::*action, int times)
{
    return {name, [=](AppController& controller, CanvasDriver&) {
                for (int k = 0; k < times; ++k)
                    (controller.*action)->trigger();
            }};
}

} // namespace

// Where every element is at least SMALL_ELEMENT_PIXELS across, the picture
// drawn from the buffers, with the blocks outside the window left out, has
// the very pixels of the plain drawing: fitted, zoomed about places near the
// edges so that part of the meshes lies outside, and panned, with the
// quality colours too.
TEST_F(MeshPictureTest, EqualsThePlainDrawingWhereElementsAreAFewPixelsAcross)
{
    show(plateWithDisk(24, 48));
    const ViewStep steps[] = {
        {"fitted", [](AppController&, CanvasDriver&) {}},
        wheelAt("zoomed in near the upper left", 0.2, 0.25, 3),
        press("panned right", &AppController::actionPanRight, 2),
        press("panned up", &AppController::actionPanUp, 3),
        wheelAt("zoomed in near the lower right", 0.85, 0.9, 8),
        press("panned left", &AppController::actionPanLeft, 4),
        press("quality shown", &AppController::actionMeshQuality, 1),
        wheelAt("zoomed out about the middle", 0.5, 0.5, -9),
        press("panned down", &AppController::actionPanDown, 2),
    };
    for (const ViewStep& step : steps) {
        SCOPED_TRACE(step.name);
        step.act(*controller, *driver);
        ASSERT_GE(elementPixels().first, DrawStyle::SMALL_ELEMENT_PIXELS);
        const auto [drawn, plain] = drawnAndPlain();
        const QRgb mesh = rgbOf(DrawStyle::COLOR_MESH);
        ASSERT_GT(std::count(plain.constBits(), plain.constBits() + plain.sizeInBytes(), 0), 0);
        bool meshShown = false;
        for (int y = 0; y < plain.height() && !meshShown; ++y)
            for (int x = 0; x < plain.width() && !meshShown; ++x)
                meshShown = plain.pixel(x, y) == mesh;
        ASSERT_TRUE(meshShown);
        EXPECT_TRUE(drawn == plain);
    }
}

// Where elements are smaller, the canvas fills the area they cover in the
// mesh colour: a pixel that the plain drawing shows otherwise may show the
// mesh colour only when its centre lies in a meshed region (or within a
// pixel of one, where the boundary's subdivision polygon and the curve's
// polyline part), and every pixel the plain drawing shows in the mesh colour
// shows it.
TEST_F(MeshPictureTest, SmallElementsFillTheAreaTheyCover)
{
    show(plateWithDisk(60, 96));
    const QRgb mesh = rgbOf(DrawStyle::COLOR_MESH);
    bool someSmall = false;
    for (int notches = 0; notches < 24; notches += 3) {
        SCOPED_TRACE(notches);
        wheelAt("zoomed out", 0.4, 0.6, -3).act(*controller, *driver);
        const auto [smallest, largest] = elementPixels();
        someSmall = someSmall || smallest < DrawStyle::SMALL_ELEMENT_PIXELS;
        const auto [drawn, plain] = drawnAndPlain();
        const WorldWindow& window = canvas->getWorldWindow();
        const double pixel = window.getWidth() / window.getViewportWidth();
        const auto inMeshedRegion = [&](int x, int y) {
            const Pnt2D centre = window.rasterToWorld(x + 0.5, y + 0.5);
            for (const PatchPtr& patch : model().getPatches())
                for (const Pnt2D& near :
                     {centre, centre + Pnt2D(pixel, 0), centre - Pnt2D(pixel, 0),
                      centre + Pnt2D(0, pixel), centre - Pnt2D(0, pixel)})
                    if (patch->contains(near))
                        return true;
            return false;
        };
        int differing = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) {
                if (drawn.pixel(x, y) == plain.pixel(x, y))
                    continue;
                ++differing;
                ASSERT_EQ(drawn.pixel(x, y), mesh) << x << ", " << y;
                ASSERT_TRUE(inMeshedRegion(x, y)) << x << ", " << y;
            }
        if (smallest >= DrawStyle::SMALL_ELEMENT_PIXELS) {
            EXPECT_EQ(differing, 0);
        }
    }
    EXPECT_TRUE(someSmall);
    const auto [smallest, largest] = elementPixels();
    EXPECT_LT(largest, DrawStyle::SMALL_ELEMENT_PIXELS);
}

// A canvas moved into another window gets a new OpenGL context: the old one
// takes the mesh buffers with it, and the new one draws the same picture
// from buffers made anew.
TEST_F(MeshPictureTest, ANewContextDrawsTheSamePicture)
{
    show(plateWithDisk(24, 48));
    GLCanvas own(controller->getView(), controller->getCollector(), controller->getReshape());
    own.resize(400, 300);
    own.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&own));
    own.zoomWorldWindowAbout(Pnt2D(3.0, 3.0), 0.5);
    const QImage before = own.grabFramebuffer();

    QWidget window;
    window.resize(500, 400);
    own.setParent(&window);
    own.show();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(own.size(), QSize(400, 300));
    EXPECT_TRUE(own.grabFramebuffer() == before);
    own.setPlainDrawing(true);
    EXPECT_TRUE(own.grabFramebuffer() == before);
    own.setParent(nullptr);
}
