#include "gui/glcanvas.h"

#include "model/appview.h"
#include "model/curvecollector.h"
#include "model/curvereshape.h"
#include "model/drawlist.h"
#include "model/grid.h"
#include "model/meshblocks.h"
#include "model/modelnames.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace {

void setColor(const Color& color)
{
    glColor3d(color[0], color[1], color[2]);
}

void vertex(const Pnt2D& point)
{
    glVertex2d(point.x, point.y);
}

void drawIndexed(GLenum mode, const std::vector<Pnt2D>& points, const int* first, const int* last)
{
    glBegin(mode);
    for (const int* index = first; index != last; ++index)
        vertex(points[static_cast<std::size_t>(*index)]);
    glEnd();
}

void drawAll(GLenum mode, const std::vector<Pnt2D>& points)
{
    glBegin(mode);
    for (const Pnt2D& point : points)
        vertex(point);
    glEnd();
}

void drawPrimitive(const DrawPrimitive& primitive)
{
    setColor(primitive.color);
    switch (primitive.kind) {
    case DrawPrimitive::Kind::FILL:
        glBegin(GL_TRIANGLES);
        for (const TriangleIndices& triangle : primitive.triangles)
            for (const int index : triangle)
                vertex(primitive.points[static_cast<std::size_t>(index)]);
        glEnd();
        break;
    case DrawPrimitive::Kind::LINE_LOOPS:
        glLineWidth(primitive.size);
        for (const MeshElement& loop : primitive.loops)
            drawIndexed(GL_LINE_LOOP, primitive.points, loop.begin(), loop.end());
        break;
    case DrawPrimitive::Kind::LINE_STRIP:
        glLineWidth(primitive.size);
        drawAll(GL_LINE_STRIP, primitive.points);
        break;
    case DrawPrimitive::Kind::MARKERS:
        glPointSize(primitive.size);
        drawAll(GL_POINTS, primitive.points);
        break;
    }
}

void drawPrimitives(const std::vector<DrawPrimitive>& primitives)
{
    for (const DrawPrimitive& primitive : primitives)
        drawPrimitive(primitive);
}

// A display list of the primitives; none (id 0) when there are none.
unsigned int compileList(const std::vector<DrawPrimitive>& primitives)
{
    if (primitives.empty())
        return 0;
    const unsigned int list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    drawPrimitives(primitives);
    glEndList();
    return list;
}

// Calls a kept display list, built anew first when it is stale. A list that
// draws nothing (id 0) stays stale, so the next repaint tries again.
template <class MakeList> void callKeptList(unsigned int& list, bool& updated, MakeList makeList)
{
    if (!updated) {
        if (list > 0)
            glDeleteLists(list, 1);
        list = makeList();
    }
    if (list > 0) {
        glCallList(list);
        updated = true;
    }
}

bool isMeshOutlines(const DrawPrimitive& primitive)
{
    return primitive.kind == DrawPrimitive::Kind::LINE_LOOPS && primitive.layer == DrawLayer::MESH;
}

bool sameDrawing(const DrawPrimitive& a, const DrawPrimitive& b)
{
    return a.color == b.color && a.size == b.size && a.loops == b.loops && a.points == b.points;
}

// A buffer holding the vertices (pairs of floats), bound while drawing.
void upload(QOpenGLBuffer& buffer, const std::vector<float>& vertices)
{
    if (vertices.empty())
        return;
    buffer.create();
    buffer.bind();
    buffer.allocate(vertices.data(), static_cast<int>(vertices.size() * sizeof(float)));
    buffer.release();
}

void drawArrays(QOpenGLBuffer& buffer, GLenum mode, std::size_t first, std::size_t count)
{
    buffer.bind();
    glVertexPointer(2, GL_FLOAT, 0, nullptr);
    glDrawArrays(mode, static_cast<GLint>(first), static_cast<GLsizei>(count));
    buffer.release();
}

void deleteKeptList(unsigned int& list, bool& updated)
{
    if (list > 0)
        glDeleteLists(list, 1);
    list = 0;
    updated = false;
}

} // namespace

// A mesh's outlines as the draw list gives them, laid out in blocks in
// vertex buffers. Made and destroyed while the canvas's context is current.
struct GLCanvas::MeshPicture {
    explicit MeshPicture(DrawPrimitive meshOutlines)
        : outlines(std::move(meshOutlines)), blocks(outlines.points, outlines.loops)
    {
        const MeshBlocks::Vertices vertices = blocks.takeVertices();
        upload(sides, vertices.sides);
        upload(triangles, vertices.triangles);
        upload(cover, vertices.cover);
    }
    ~MeshPicture()
    {
        for (QOpenGLBuffer* buffer : {&sides, &triangles, &cover})
            buffer->destroy();
    }
    MeshPicture(const MeshPicture&) = delete;
    MeshPicture& operator=(const MeshPicture&) = delete;

    // The blocks the window overlaps, small ones filled; a pixel is the
    // larger of its world width and height. The window is taken a line's
    // width and two pixels larger on every side, for the lines of elements
    // just outside it that reach into it.
    void draw(const WorldWindow& window)
    {
        const double pixel = std::max(window.getWidth() / window.getViewportWidth(),
                                      window.getHeight() / window.getViewportHeight());
        const double reach = (outlines.size + 2.0) * pixel;
        const WorldWindow::Rect& shown = window.getRect();
        const std::vector<MeshBlocks::Run> runs = blocks.runsFor(
            {shown.left - reach, shown.right + reach, shown.bottom - reach, shown.top + reach},
            DrawStyle::SMALL_ELEMENT_PIXELS * pixel);
        setColor(outlines.color);
        glLineWidth(outlines.size);
        glEnableClientState(GL_VERTEX_ARRAY);
        for (const MeshBlocks::Run& run : runs) {
            switch (run.drawing) {
            case MeshBlocks::Drawing::SIDES:
                drawArrays(sides, GL_LINES, run.first, run.count);
                break;
            case MeshBlocks::Drawing::TRIANGLES:
                drawArrays(triangles, GL_TRIANGLES, run.first, run.count);
                break;
            case MeshBlocks::Drawing::COVER:
                drawArrays(cover, GL_TRIANGLES, run.first, run.count);
                break;
            }
        }
        glDisableClientState(GL_VERTEX_ARRAY);
    }

    DrawPrimitive outlines;
    MeshBlocks blocks;
    QOpenGLBuffer sides;
    QOpenGLBuffer triangles;
    QOpenGLBuffer cover;
};

GLCanvas::GLCanvas(AppView* view, CurveCollector* collector, CurveReshape* reshape)
    : view(view), collector(collector), reshape(reshape)
{
    // Display lists and immediate mode need the fixed-function pipeline.
    QSurfaceFormat glFormat = format();
    glFormat.setProfile(QSurfaceFormat::CompatibilityProfile);
    setFormat(glFormat);
}

GLCanvas::~GLCanvas()
{
    releaseGLObjects();
    if (context())
        disconnect(context(), nullptr, this, nullptr);
}

void GLCanvas::resetViewDisplay()
{
    if (view)
        markStale(updatedDsp);
}

void GLCanvas::resetGridDisplay()
{
    if (!grid)
        return;
    markStale(updatedGridDsp);
    emit statusChanged();
}

// The kept picture holds the display lists, so it is painted anew with them.
void GLCanvas::markStale(bool& updatedList)
{
    updatedList = false;
    modelPictureStale = true;
    update();
}

// ---------------------------------------------------------------------------
// OpenGL callbacks

void GLCanvas::initializeGL()
{
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &GLCanvas::releaseGLObjects);
    const Color& background = DrawStyle::COLOR_BACKGROUND;
    glClearColor(background[0], background[1], background[2], 1.0);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_LINE_SMOOTH);
}

void GLCanvas::resizeGL(int w, int h)
{
    worldWindow.setViewport(w, h);
    glViewport(0, 0, worldWindow.getViewportWidth(), worldWindow.getViewportHeight());
    fitWorldToViewport();
}

void GLCanvas::paintGL()
{
    loadProjection();

    if (modelPictureStale || !modelPicture || worldWindow != modelPictureWindow) {
        paintModelPicture();
        modelPictureWindow = worldWindow;
    }
    const QRect whole(0, 0, worldWindow.getViewportWidth(), worldWindow.getViewportHeight());
    QOpenGLFramebufferObject::blitFramebuffer(nullptr, whole, modelPicture.get(), whole);

    drawPrimitives(overlay());
    drawNameLabels();
    if (view && view->isMeshQualityShown())
        drawQualityLegend();
}

// The quality colour ramp as a bar in the lower left corner, marked 0, 0.5
// and 1 above it.
void GLCanvas::drawQualityLegend()
{
    constexpr int MARGIN = 10;
    constexpr int BAR_WIDTH = 120;
    constexpr int BAR_HEIGHT = 12;
    const QRect bar(MARGIN, height() - MARGIN - BAR_HEIGHT, BAR_WIDTH, BAR_HEIGHT);
    const auto colorOf = [](double quality) {
        const Color color = DrawStyle::qualityColor(quality);
        return QColor::fromRgbF(color[0], color[1], color[2]);
    };
    QLinearGradient ramp(bar.topLeft(), bar.topRight());
    for (const double quality : {0.0, 0.25, 0.5, 0.75, 1.0})
        ramp.setColorAt(quality, colorOf(quality));
    QPainter painter(this);
    painter.fillRect(bar, ramp);
    const Color ink = DrawStyle::COLOR_SEGMENT;
    painter.setPen(QColor::fromRgbF(ink[0], ink[1], ink[2]));
    painter.drawRect(bar.adjusted(0, 0, -1, -1));
    const QFontMetrics metrics = painter.fontMetrics();
    for (const auto& [at, text] :
         {std::pair<double, const char*>{0.0, "0"}, {0.5, "0.5"}, {1.0, "1"}}) {
        const int x = bar.left() + static_cast<int>(at * (BAR_WIDTH - 1));
        const int textWidth = metrics.horizontalAdvance(QString::fromLatin1(text));
        painter.drawText(x - textWidth / 2, bar.top() - 3, QString::fromLatin1(text));
    }
}

// The names as text over the GL picture: a region's centred on its centre, a
// curve's beside the middle of its length, clear of it on its left.
void GLCanvas::drawNameLabels()
{
    if (nameLabels.empty())
        return;
    constexpr double GAP = 4.0;
    QPainter painter(this);
    const Color color = DrawStyle::COLOR_SEGMENT;
    painter.setPen(QColor::fromRgbF(color[0], color[1], color[2]));
    const QFontMetricsF metrics = painter.fontMetrics();
    for (const NameLabel& label : nameLabels) {
        const QString text = QString::fromStdString(label.text);
        const QSizeF size = metrics.size(Qt::TextSingleLine, text);
        const WorldWindow::RasterPt at = worldWindow.worldToRaster(label.place.x, label.place.y);
        const double push = GAP + std::abs(label.side.x) * size.width() / 2.0 +
                            std::abs(label.side.y) * size.height() / 2.0;
        const QPointF centre(at.x + label.side.x * push, at.y - label.side.y * push);
        painter.drawText(QRectF(centre - QPointF(size.width(), size.height()) / 2.0, size),
                         Qt::AlignCenter, text);
    }
}

// Paints the background and the display lists into the kept picture, with
// the same projection and viewport as the screen.
void GLCanvas::paintModelPicture()
{
    const QSize size(worldWindow.getViewportWidth(), worldWindow.getViewportHeight());
    if (!modelPicture || modelPicture->size() != size)
        modelPicture = std::make_unique<QOpenGLFramebufferObject>(size);
    modelPicture->bind();
    glClear(GL_COLOR_BUFFER_BIT);
    callDisplayLists();
    modelPicture->release();
    nameLabels = namedModel ? ModelNames::labels(*namedModel) : std::vector<NameLabel>{};
    modelPictureStale = false;
}

void GLCanvas::callDisplayLists()
{
    if (view && !view->isEmpty())
        callViewPicture();
    if (grid && grid->getDisplayInfo())
        callKeptList(gridDsp, updatedGridDsp, [this] { return makeDisplayGrid(); });
}

// The projection is loaded at every repaint from the world window, so that it
// also holds in a context the toolkit has recreated.
void GLCanvas::loadProjection()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const WorldWindow::Rect& rect = worldWindow.getRect();
    glOrtho(rect.left, rect.right, rect.bottom, rect.top, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void GLCanvas::releaseGLObjects()
{
    if (!context() || (viewLists.empty() && meshPictures.empty() && gridDsp == 0 && !modelPicture))
        return;
    makeCurrent();
    deleteViewPicture();
    deleteKeptList(gridDsp, updatedGridDsp);
    modelPicture.reset();
    modelPictureStale = true;
    doneCurrent();
}

void GLCanvas::setPlainDrawing(bool plain)
{
    plainDrawing = plain;
    resetViewDisplay();
}

// ---------------------------------------------------------------------------
// Retained pictures and overlays

// Draws the model's picture, made anew first when it is stale. A picture that
// draws nothing stays stale, so the next repaint tries again.
void GLCanvas::callViewPicture()
{
    if (!updatedDsp)
        makeDisplayView();
    for (std::size_t k = 0; k < viewLists.size(); ++k) {
        if (viewLists[k] > 0)
            glCallList(viewLists[k]);
        if (k < meshPictures.size())
            meshPictures[k]->draw(worldWindow);
    }
    updatedDsp = !meshPictures.empty() || std::any_of(viewLists.begin(), viewLists.end(),
                                                      [](unsigned int list) { return list > 0; });
}

// The draw list cut at its meshes: the stretches between them in display
// lists, each mesh in the buffers it had when the picture showed that very
// mesh before (the others' buffers are released), else in new ones.
void GLCanvas::makeDisplayView()
{
    std::vector<std::unique_ptr<MeshPicture>> kept = std::move(meshPictures);
    meshPictures.clear();
    deleteViewPicture();
    std::vector<DrawPrimitive> between;
    for (DrawPrimitive& primitive : DrawList::ofView(*view)) {
        if (plainDrawing || !isMeshOutlines(primitive)) {
            between.push_back(std::move(primitive));
            continue;
        }
        viewLists.push_back(compileList(between));
        between.clear();
        const auto same = std::find_if(kept.begin(), kept.end(), [&](const auto& picture) {
            return picture && sameDrawing(picture->outlines, primitive);
        });
        meshPictures.push_back(same != kept.end()
                                   ? std::move(*same)
                                   : std::make_unique<MeshPicture>(std::move(primitive)));
    }
    viewLists.push_back(compileList(between));
}

void GLCanvas::deleteViewPicture()
{
    for (const unsigned int list : viewLists)
        if (list > 0)
            glDeleteLists(list, 1);
    viewLists.clear();
    meshPictures.clear();
    updatedDsp = false;
}

unsigned int GLCanvas::makeDisplayGrid()
{
    return compileList(DrawList::ofGrid(*grid, worldWindow.getRect()));
}

// The overlay of the mouse mode, drawn at every repaint over the kept picture
// of the model.
std::vector<DrawPrimitive> GLCanvas::overlay() const
{
    switch (curMouseAction) {
    case MouseAction::SELECTION:
        if (!panMoveOn && mousebuttonPressed && pt0 != pt1)
            return DrawList::ofFence(convertRasterPtToWorldCoords(pt0),
                                     convertRasterPtToWorldCoords(pt1));
        break;
    case MouseAction::COLLECTION:
        return DrawList::ofCollectedCurve(*collector);
    case MouseAction::RESHAPE:
        if (reshapeCurve)
            return DrawList::ofReshapeCurve(*view, reshapeCurve);
        break;
    case MouseAction::MEASURE:
        if (measureStart)
            return {{DrawPrimitive::Kind::LINE_STRIP,
                     DrawLayer::OVERLAY,
                     DrawStyle::COLOR_COLLECTING,
                     DrawStyle::LINE_WIDTH,
                     {*measureStart, pointerPt}}};
        break;
    }
    return {};
}

// ---------------------------------------------------------------------------
// World window

void GLCanvas::scaleWorldWindow(double factor)
{
    worldWindow.scale(factor);
    windowChanged();
}

void GLCanvas::zoomWorldWindowAbout(const Pnt2D& fixed, double factor)
{
    worldWindow.zoomAbout(fixed, factor);
    windowChanged();
}

void GLCanvas::panWorldWindow(double dx, double dy)
{
    worldWindow.pan(dx, dy);
    windowChanged();
}

// The grid's nodes depend on the window; the model picture is repainted when
// it was kept for another window.
void GLCanvas::windowChanged()
{
    updatedGridDsp = false;
    update();
}

void GLCanvas::fitWorldToViewport()
{
    if (!view)
        return;
    worldWindow.fitTo(view->getBoundBox());
    windowChanged();
}

void GLCanvas::zoomIn()
{
    if (view)
        scaleWorldWindow(1.0 - zoomFac);
}

void GLCanvas::zoomOut()
{
    if (view)
        scaleWorldWindow(1.0 + zoomFac);
}

void GLCanvas::panLeft()
{
    if (view)
        panWorldWindow(-panFac * worldWindow.getWidth(), 0.0);
}

void GLCanvas::panRight()
{
    if (view)
        panWorldWindow(panFac * worldWindow.getWidth(), 0.0);
}

void GLCanvas::panDown()
{
    if (view)
        panWorldWindow(0.0, -panFac * worldWindow.getHeight());
}

void GLCanvas::panUp()
{
    if (view)
        panWorldWindow(0.0, panFac * worldWindow.getHeight());
}

void GLCanvas::panMouseMove()
{
    const Pnt2D previous = convertRasterPtToWorldCoords(panMovePrevPt);
    const Pnt2D current = convertRasterPtToWorldCoords(pt1);
    panWorldWindow(current.x - previous.x, current.y - previous.y);
}

Pnt2D GLCanvas::convertRasterPtToWorldCoords(const QPoint& point) const
{
    return worldWindow.rasterToWorld(point.x(), point.y());
}

// ---------------------------------------------------------------------------
// Mouse modes and snapping

void GLCanvas::setMouseAction(MouseAction mode)
{
    if (mode == curMouseAction)
        return;
    if (curMouseAction == MouseAction::RESHAPE)
        emit reshapeFinished();
    endFinishedUnlimitedCurve();
    curMouseAction = mode;
    measureStart.reset();
    view->unselectAll();
    collector->reset();
    reshape->reset();
    resetViewDisplay();
    emit statusChanged();
}

void GLCanvas::setCurveType(CurveType type)
{
    const CurvePtr curve = collector->getCurveCollected();
    if (curve && curve->getType() != type)
        endFinishedUnlimitedCurve();
    collector->setCurveType(type);
    emit statusChanged();
}

void GLCanvas::endOperation()
{
    if (curMouseAction == MouseAction::COLLECTION && collector->isCollecting())
        endOrAbandonCurve();
    else if (curMouseAction == MouseAction::RESHAPE)
        escapeReshape();
}

bool GLCanvas::cancelCurve()
{
    if (curMouseAction != MouseAction::COLLECTION || !collector->isCollecting())
        return false;
    collector->reset();
    update();
    return true;
}

bool GLCanvas::isGridSnapOn() const
{
    return grid && grid->getDisplayInfo() && grid->getSnapInfo() != controlKeyPressed;
}

// The model decides between end points, the grid node and curve points; the
// polyline under collection may then take the point onto itself.
Pnt2D GLCanvas::snapPtToGridOrEntity(const Pnt2D& point)
{
    std::optional<Pnt2D> gridNode;
    if (isGridSnapOn())
        gridNode = grid->snapTo(point.x, point.y);
    const double tol = getPickTol();
    Pnt2D snapped = point;
    if (view) {
        const AppView::SnapResult placed = view->snapPlacedPoint(point.x, point.y, tol, gridNode);
        snapped = Pnt2D(placed.x, placed.y);
    }
    const auto onCurve = collector->snapToCurrentCurve(snapped.x, snapped.y, tol);
    if (onCurve.status)
        snapped = Pnt2D(onCurve.x, onCurve.y);
    return snapped;
}

Pnt2D GLCanvas::snapRasterPt(const QPoint& point)
{
    return snapPtToGridOrEntity(convertRasterPtToWorldCoords(point));
}

Pnt2D GLCanvas::pointerPtAt(const QPoint& point)
{
    if (curMouseAction == MouseAction::SELECTION)
        return convertRasterPtToWorldCoords(point);
    return snapRasterPt(point);
}

// ---------------------------------------------------------------------------
// Mouse

void GLCanvas::mousePressEvent(QMouseEvent* event)
{
    mouseButton = event->button();
    mousebuttonPressed = true;
    mouseDoubleClick = false;
    lastClickEndedCurve = false;
    pt0 = event->pos();
    if (mouseButton == Qt::MiddleButton) {
        setCursor(Qt::SizeAllCursor);
        panMovePrevPt = pt0;
        panMoveOn = true;
        return;
    }
    if (mouseButton == Qt::LeftButton) {
        if (curMouseAction == MouseAction::COLLECTION)
            collectionPress();
        else if (curMouseAction == MouseAction::RESHAPE)
            reshapePress();
        else if (curMouseAction == MouseAction::MEASURE)
            measurePress();
    }
    emit statusChanged();
}

void GLCanvas::collectionPress()
{
    collectPoint(snapRasterPt(pt0), getPickTol());
}

bool GLCanvas::collectPoint(const Pnt2D& point, double tol)
{
    if (!collector->isActive())
        collector->startCollection();
    return collector->insertCtrlPoint(point.x, point.y, tol);
}

// Typed points are refused only where the curve numerics would take them for
// the previous point, not within the pick tolerance that guards against a
// shaky double-click.
bool GLCanvas::insertTypedPoint(const Pnt2D& point)
{
    if (curMouseAction != MouseAction::COLLECTION || !collectPoint(point, Curve::COORD_TOL))
        return false;
    lastClickEndedCurve = endCompletedCurve();
    update();
    emit statusChanged();
    return true;
}

// The second point of a pair is reported and the next pair begins.
void GLCanvas::measurePress()
{
    const Pnt2D point = snapRasterPt(pt0);
    if (!measureStart) {
        measureStart = point;
        return;
    }
    const Pnt2D from = *measureStart;
    measureStart.reset();
    update();
    emit pointsMeasured(from, point);
}

// The press itself is not snapped: it only picks one of the curve's handles.
void GLCanvas::reshapePress()
{
    const Pnt2D point = convertRasterPtToWorldCoords(pt0);
    reshapeCtrlPtId = view->pickReshapeCurveCtrlPoint(reshapeCurve, point.x, point.y, getPickTol());
    if (reshapeCtrlPtId >= 0)
        reshape->setCtrlPointId(reshapeCtrlPtId);
}

void GLCanvas::mouseMoveEvent(QMouseEvent* event)
{
    pt1 = event->pos();
    if (panMoveOn) {
        panMouseMove();
        panMovePrevPt = pt1;
        return;
    }
    pointerPt = pointerPtAt(pt1);
    switch (curMouseAction) {
    case MouseAction::SELECTION:
        if (mouseButton == Qt::LeftButton)
            update();
        break;
    case MouseAction::COLLECTION:
        if (!mousebuttonPressed) {
            collector->addTempCtrlPoint(pointerPt.x, pointerPt.y);
            update();
        }
        break;
    case MouseAction::RESHAPE:
        if (mousebuttonPressed && mouseButton == Qt::LeftButton && reshapeCtrlPtId >= 0) {
            reshape->changeCtrlPoint(pointerPt.x, pointerPt.y, getPickTol());
            update();
        }
        break;
    case MouseAction::MEASURE:
        if (measureStart)
            update();
        break;
    }
    emit statusChanged();
}

void GLCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    mousebuttonPressed = false;
    if (mouseDoubleClick)
        return;
    if (panMoveOn) {
        panMoveOn = false;
        setCursor(Qt::ArrowCursor);
        return;
    }
    switch (curMouseAction) {
    case MouseAction::SELECTION:
        if (mouseButton == Qt::LeftButton)
            selectionRelease(event->pos());
        else if (mouseButton == Qt::RightButton)
            emit selectionMenuRequested(event->pos());
        break;
    case MouseAction::COLLECTION:
        collectionRelease(event->button());
        break;
    case MouseAction::RESHAPE:
        if (event->button() == Qt::RightButton) {
            leaveReshape();
        } else if (event->button() == Qt::LeftButton) {
            resetViewDisplay();
            emit reshapeFinished();
        }
        break;
    case MouseAction::MEASURE:
        if (event->button() == Qt::RightButton)
            emit selectionModeRequested();
        break;
    }
    emit statusChanged();
}

// A release within mouseMoveTol pixels of the press is a pick; farther away it
// closes a fence.
void GLCanvas::selectionRelease(const QPoint& position)
{
    pt1 = position;
    const Pnt2D p1 = convertRasterPtToWorldCoords(pt1);
    if (std::abs(pt1.x() - pt0.x()) <= mouseMoveTol &&
        std::abs(pt1.y() - pt0.y()) <= mouseMoveTol) {
        view->selectPick(p1.x, p1.y, getPickTol(), shiftKeyPressed);
    } else {
        const Pnt2D p0 = convertRasterPtToWorldCoords(pt0);
        view->selectFence(std::min(p0.x, p1.x), std::max(p0.x, p1.x), std::min(p0.y, p1.y),
                          std::max(p0.y, p1.y), shiftKeyPressed);
    }
    resetViewDisplay();
}

void GLCanvas::collectionRelease(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        lastClickEndedCurve = endCompletedCurve();
    else if (button == Qt::RightButton)
        endOrAbandonCurve();
}

// A curve of a fixed number of points ends with its last point.
bool GLCanvas::endCompletedCurve()
{
    if (collector->isUnlimited() || !collector->hasFinished())
        return false;
    endCurve();
    return true;
}

// Ends an unlimited curve that has the points it needs; otherwise drops the
// curve under collection, leaving collection mode when it had no point yet.
void GLCanvas::endOrAbandonCurve()
{
    if (collector->isUnlimited() && collector->hasFinished()) {
        endCurve();
        return;
    }
    if (!collector->isCollecting())
        emit selectionModeRequested();
    collector->reset();
    update();
}

void GLCanvas::endCurve()
{
    const CurveType type = collector->getCurveCollected()->getType();
    collector->endCollection(getPickTol());
    resetViewDisplay();
    emit curveDrawn(type);
}

// A polyline with the points it needs is kept, as a right click would keep it.
void GLCanvas::endFinishedUnlimitedCurve()
{
    if (collector->isUnlimited() && collector->hasFinished())
        endCurve();
}

void GLCanvas::leaveReshape()
{
    reshapeCurve = nullptr;
    reshapeCtrlPtId = -1;
    reshape->reset();
    setMouseAction(MouseAction::SELECTION);
}

void GLCanvas::escapeReshape()
{
    leaveReshape();
    view->unselectAll();
    resetViewDisplay();
}

// The second press of a double-click arrives here instead of as a press; the
// first click has already been handled in full. When that first click ended a
// curve, the second one starts the next curve, as two slow clicks would.
void GLCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (curMouseAction == MouseAction::COLLECTION && lastClickEndedCurve) {
        mousePressEvent(event);
        return;
    }
    mouseDoubleClick = true;
    if (curMouseAction != MouseAction::SELECTION || mouseButton != Qt::LeftButton)
        return;
    const Pnt2D point = convertRasterPtToWorldCoords(event->pos());
    reshapeCurve = view->selectReshapeCurve(point.x, point.y, getPickTol());
    if (!reshapeCurve)
        return;
    setMouseAction(MouseAction::RESHAPE);
    reshape->startReshape(reshapeCurve);
    view->unselectAll();
    resetViewDisplay();
    emit statusChanged();
}

// A turn of the wheel zooms about the world point under the pointer, by
// zoomFac a notch; a sideways turn pans sideways, by panFac of the window's
// width a notch. Fine-grained wheels send parts of a notch.
void GLCanvas::wheelEvent(QWheelEvent* event)
{
    constexpr double NOTCH = 120.0;
    event->accept();
    if (!view)
        return;
    const double sideways = event->angleDelta().x() / NOTCH;
    if (sideways != 0.0)
        panWorldWindow(sideways * panFac * worldWindow.getWidth(), 0.0);
    const double inwards = event->angleDelta().y() / NOTCH;
    if (inwards != 0.0) {
        const double factor =
            inwards > 0.0 ? std::pow(1.0 - zoomFac, inwards) : std::pow(1.0 + zoomFac, -inwards);
        const QPointF pointer = event->position();
        zoomWorldWindowAbout(worldWindow.rasterToWorld(pointer.x(), pointer.y()), factor);
    }
}

// ---------------------------------------------------------------------------
// Keys

// While drawing, the first key of a typed point is handed on to the point
// entry, so that typing a point needs no click into it first.
void GLCanvas::keyPressEvent(QKeyEvent* event)
{
    shiftKeyPressed = event->key() == Qt::Key_Shift;
    controlKeyPressed = event->key() == Qt::Key_Control;
    const QString text = event->text();
    const bool startsPoint = text.size() == 1 && QStringLiteral("0123456789+-.@").contains(text[0]);
    if (curMouseAction == MouseAction::COLLECTION && startsPoint)
        emit pointTypingStarted(text);
    emit statusChanged();
}

// Escape and Delete act on release; in selection mode Escape clears the
// selection. Delete only asks for the Delete command, so that the key and the
// tool bar do one and the same thing.
void GLCanvas::keyReleaseEvent(QKeyEvent* event)
{
    shiftKeyPressed = false;
    controlKeyPressed = false;
    if (event->key() == Qt::Key_Escape) {
        if (curMouseAction == MouseAction::COLLECTION) {
            endOrAbandonCurve();
        } else if (curMouseAction == MouseAction::RESHAPE) {
            escapeReshape();
        } else if (curMouseAction == MouseAction::MEASURE) {
            emit selectionModeRequested();
        } else {
            view->unselectAll();
            resetViewDisplay();
        }
    } else if (event->key() == Qt::Key_Delete && curMouseAction == MouseAction::SELECTION) {
        emit deleteRequested();
    }
    emit statusChanged();
}
