#include "gui/glcanvas.h"

#include "model/appview.h"
#include "model/curvecollector.h"
#include "model/curvereshape.h"
#include "model/grid.h"
#include "model/modelnames.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

constexpr double LINE_WIDTH = 0.5;
constexpr double POINT_SIZE = 6.0;
constexpr double SDV_POINT_SIZE = 4.0;
constexpr double GRID_POINT_SIZE = 1.0;
constexpr double MAX_GRID_INTERVALS = 150.0;
// The grid's first node lies less than two spacings before the window, so a
// row or column of at most MAX_GRID_INTERVALS intervals has at most this many
// nodes.
constexpr int MAX_GRID_NODES = static_cast<int>(MAX_GRID_INTERVALS) + 3;

void setColor(const Color& color)
{
    glColor3d(color[0], color[1], color[2]);
}

void vertex(const PntPtr& point)
{
    glVertex2d(point->x, point->y);
}

void drawPrimitive(GLenum mode, const std::vector<PntPtr>& points)
{
    glBegin(mode);
    for (const PntPtr& point : points)
        vertex(point);
    glEnd();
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

void deleteKeptList(unsigned int& list, bool& updated)
{
    if (list > 0)
        glDeleteLists(list, 1);
    list = 0;
    updated = false;
}

} // namespace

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
    releaseDisplayLists();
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
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &GLCanvas::releaseDisplayLists);
    const auto background = view->getColorBackground();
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

    switch (curMouseAction) {
    case MouseAction::SELECTION:
        if (!panMoveOn)
            callAndDeleteOverlay(drawSelectionFence());
        break;
    case MouseAction::COLLECTION:
        callAndDeleteOverlay(drawCollectedCurve());
        break;
    case MouseAction::RESHAPE:
        if (reshapeCurve)
            callAndDeleteOverlay(drawReshapeCurve());
        break;
    }
    drawNameLabels();
}

// The names as text over the GL picture: a region's centred on its centre, a
// curve's beside the middle of its length, clear of it on its left.
void GLCanvas::drawNameLabels()
{
    const std::vector<NameLabel> labels =
        namedModel ? ModelNames::labels(*namedModel) : std::vector<NameLabel>{};
    if (labels.empty())
        return;
    constexpr double GAP = 4.0;
    QPainter painter(this);
    const Color color = view->getColorSegment();
    painter.setPen(QColor::fromRgbF(color[0], color[1], color[2]));
    const QFontMetricsF metrics = painter.fontMetrics();
    for (const NameLabel& label : labels) {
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
    modelPictureStale = false;
}

void GLCanvas::callDisplayLists()
{
    if (view && !view->isEmpty())
        callKeptList(viewDsp, updatedDsp, [this] { return makeDisplayView(); });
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

void GLCanvas::callAndDeleteOverlay(unsigned int list)
{
    if (list == 0)
        return;
    glCallList(list);
    glDeleteLists(list, 1);
}

void GLCanvas::releaseDisplayLists()
{
    if (!context() || (viewDsp == 0 && gridDsp == 0 && !modelPicture))
        return;
    makeCurrent();
    deleteKeptList(viewDsp, updatedDsp);
    deleteKeptList(gridDsp, updatedGridDsp);
    modelPicture.reset();
    modelPictureStale = true;
    doneCurrent();
}

// ---------------------------------------------------------------------------
// Retained pictures

unsigned int GLCanvas::makeDisplayView()
{
    if (!view || view->isEmpty())
        return 0;
    const unsigned int list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    drawPatches();
    drawPatchMeshes();
    drawSegments();
    drawPoints();
    glEndList();
    return list;
}

void GLCanvas::drawPatches()
{
    for (const auto& patch : view->getPatches()) {
        setColor(view->isPatchSelected(patch) ? view->getColorPatchSelection()
                                              : view->getColorPatch());
        const auto& points = view->getPatchPts(patch);
        if (points.size() == 3) {
            drawPrimitive(GL_TRIANGLES, points);
            continue;
        }
        glBegin(GL_TRIANGLES);
        for (const auto& triangle : view->getPatchTriangles(patch))
            for (const auto index : triangle)
                vertex(points[index]);
        glEnd();
    }
}

void GLCanvas::drawPatchMeshes()
{
    for (const auto& patch : view->getPatches()) {
        setColor(view->getColorMesh());
        const auto& [meshPoints, elements] = view->getPatchMesh(patch);
        for (const auto& element : elements) {
            glBegin(GL_LINE_LOOP);
            for (const auto index : element)
                vertex(meshPoints[index]);
            glEnd();
        }
    }
}

void GLCanvas::drawSegments()
{
    for (const auto& segment : view->getSegments()) {
        setColor(view->isSegmentSelected(segment) ? view->getColorSegmentSelection()
                                                  : view->getColorSegment());
        glLineWidth(LINE_WIDTH);
        drawPrimitive(GL_LINE_STRIP, view->getSegmentPts(segment));
        glPointSize(SDV_POINT_SIZE);
        setColor(view->getColorSdvPoint());
        drawPrimitive(GL_POINTS, view->getSegmentSdvPts(segment));
    }
}

void GLCanvas::drawPoints()
{
    glPointSize(POINT_SIZE);
    for (const auto& point : view->getPoints()) {
        setColor(view->isPointSelected(point) ? view->getColorPointSelection()
                                              : view->getColorPoint());
        glBegin(GL_POINTS);
        vertex(view->getPointLoc(point));
        glEnd();
    }
}

unsigned int GLCanvas::makeDisplayGrid()
{
    const auto [gx, gy] = grid->getGridSpace();
    // A negative spacing would never reach the far side of the window.
    if (gx <= 0.0 || gy <= 0.0)
        return 0;
    if (worldWindow.getWidth() / gx > MAX_GRID_INTERVALS ||
        worldWindow.getHeight() / gy > MAX_GRID_INTERVALS)
        return 0;

    const double ox = 0.0;
    const double oy = 0.0;
    const unsigned int list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    setColor(view->getColorGrid());
    glPointSize(GRID_POINT_SIZE);
    const WorldWindow::Rect& rect = worldWindow.getRect();
    const double x0 = ox - std::trunc((ox - rect.left) / gx) * gx - gx;
    const double y0 = oy - std::trunc((oy - rect.bottom) / gy) * gy - gy;
    // The loops count their nodes: far from the origin adding a spacing may
    // not change a coordinate at all.
    glBegin(GL_POINTS);
    for (int i = 0; i < MAX_GRID_NODES && x0 + i * gx <= rect.right; ++i)
        for (int j = 0; j < MAX_GRID_NODES && y0 + j * gy <= rect.top; ++j)
            glVertex2d(x0 + i * gx, y0 + j * gy);
    glEnd();

    glLineWidth(LINE_WIDTH);
    glBegin(GL_LINES);
    glVertex2d(ox - gx / 2.0, oy);
    glVertex2d(ox + gx / 2.0, oy);
    glVertex2d(ox, oy - gy / 2.0);
    glVertex2d(ox, oy + gy / 2.0);
    glEnd();
    glEndList();
    return list;
}

// ---------------------------------------------------------------------------
// Overlays, rebuilt at every repaint

unsigned int GLCanvas::drawSelectionFence()
{
    if (!mousebuttonPressed || pt0 == pt1)
        return 0;
    const Pnt2D p0 = convertRasterPtToWorldCoords(pt0);
    const Pnt2D p1 = convertRasterPtToWorldCoords(pt1);
    const unsigned int list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    setColor(view->getColorSelection());
    glLineWidth(LINE_WIDTH);
    glBegin(GL_LINE_STRIP);
    glVertex2d(p0.x, p0.y);
    glVertex2d(p1.x, p0.y);
    glVertex2d(p1.x, p1.y);
    glVertex2d(p0.x, p1.y);
    glVertex2d(p0.x, p0.y);
    glEnd();
    glEndList();
    return list;
}

unsigned int GLCanvas::drawCollectedCurve()
{
    const unsigned int list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    setColor(view->getColorCollecting());
    glLineWidth(LINE_WIDTH);
    drawPrimitive(GL_LINE_STRIP, collector->getDrawPoints());
    glPointSize(POINT_SIZE);
    drawPrimitive(GL_POINTS, collector->getCtrlPoints());
    glEndList();
    return list;
}

unsigned int GLCanvas::drawReshapeCurve()
{
    if (!reshapeCurve)
        return 0;
    const unsigned int list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    setColor(view->getColorSegmentSelection());
    glLineWidth(LINE_WIDTH);
    const auto segment = view->getCurveSegment(reshapeCurve);
    if (segment)
        drawPrimitive(GL_LINE_STRIP, view->getSegmentPts(segment));
    glPointSize(POINT_SIZE);
    drawPrimitive(GL_POINTS, reshapeCurve->getReshapeCtrlPoints());
    glEndList();
    return list;
}

// ---------------------------------------------------------------------------
// World window

void GLCanvas::scaleWorldWindow(double factor)
{
    worldWindow.scale(factor);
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
    }
    emit statusChanged();
}

void GLCanvas::collectionPress()
{
    if (!collector->isActive())
        collector->startCollection();
    const Pnt2D point = snapRasterPt(pt0);
    collector->insertCtrlPoint(point.x, point.y, getPickTol());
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
    if (button == Qt::LeftButton) {
        if (!collector->isUnlimited() && collector->hasFinished()) {
            endCurve();
            lastClickEndedCurve = true;
        }
    } else if (button == Qt::RightButton) {
        endOrAbandonCurve();
    }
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

void GLCanvas::wheelEvent(QWheelEvent* event)
{
    if (event->angleDelta().y() > 0)
        zoomIn();
    else
        zoomOut();
}

// ---------------------------------------------------------------------------
// Keys

void GLCanvas::keyPressEvent(QKeyEvent* event)
{
    shiftKeyPressed = event->key() == Qt::Key_Shift;
    controlKeyPressed = event->key() == Qt::Key_Control;
    emit statusChanged();
}

// Escape and Delete act on release. Delete only asks for the Delete command,
// so that the key and the tool bar do one and the same thing.
void GLCanvas::keyReleaseEvent(QKeyEvent* event)
{
    shiftKeyPressed = false;
    controlKeyPressed = false;
    if (event->key() == Qt::Key_Escape) {
        if (curMouseAction == MouseAction::COLLECTION) {
            endOrAbandonCurve();
        } else if (curMouseAction == MouseAction::RESHAPE) {
            escapeReshape();
        }
    } else if (event->key() == Qt::Key_Delete && curMouseAction == MouseAction::SELECTION) {
        emit deleteRequested();
    }
    emit statusChanged();
}
