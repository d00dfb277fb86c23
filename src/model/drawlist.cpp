/*
 * Turns the model's view, the grid and the mouse-mode overlays into flat lists of DrawPrimitive in
 * world coordinates, where list order is drawing order. ofView walks patches, then meshes,
 * segments and points, so the layers come out in DrawLayer order. The helpers in the anonymous
 * namespace each build one primitive, except addMarker, which may append to the previous one.
 * qualityColor maps an element's quality to a colour through two linear blends. The other entry
 * points return short fixed lists for the grid, the curve being collected, the fence and the
 * reshape handles.
 */
#include "model/drawlist.h"

#include "model/appview.h"
#include "model/curvecollector.h"
#include "model/grid.h"
#include "mesh/meshquality.h"

#include <algorithm>
#include <cmath>

namespace {

// The grid's first node lies less than two spacings before the window, so a
// row or column of at most MAX_GRID_INTERVALS intervals has at most this many
// nodes.
constexpr int MAX_GRID_NODES = static_cast<int>(DrawList::MAX_GRID_INTERVALS) + 3;

// Copies the coordinates out of the shared points, so the primitive holds plain values rather than
// the pointers.
std::vector<Pnt2D> valuesOf(const std::vector<PntPtr>& points)
{
    std::vector<Pnt2D> values;
    values.reserve(points.size());
    for (const PntPtr& point : points)
        values.push_back(*point);
    return values;
}

// A triangle needs no cutting into ears.
DrawPrimitive regionFill(const AppView& view, const PatchPtr& patch)
{
    const std::vector<PntPtr>& points = view.getPatchPts(patch);
    DrawPrimitive fill{DrawPrimitive::Kind::FILL, DrawLayer::REGION,
                       view.isPatchSelected(patch) ? DrawStyle::COLOR_PATCH_SELECTION
                                                   : DrawStyle::COLOR_PATCH};
    fill.points = valuesOf(points);
    // The triangles are indices into fill.points, which holds the patch points in the order
    // getPatchPts returns them.
    if (points.size() == 3)
        fill.triangles = {{0, 1, 2}};
    else
        fill.triangles = view.getPatchTriangles(patch);
    // loopSizes stays empty unless there are holes, as the header requires for a fill of one loop;
    // otherwise each entry is the point count of one of the patch's loops, in getLoops order.
    if (!patch->getHoles().empty())
        for (const PatchLoop& loop : patch->getLoops())
            fill.loopSizes.push_back(loop.pts.size());
    return fill;
}

// A quadrilateral is cut along the diagonal that leaves two
// counter-clockwise triangles (plain arithmetic: a drawing decides nothing).
std::vector<TriangleIndices> fillTriangles(const std::vector<Pnt2D>& corners)
{
    if (corners.size() == 3)
        return {{0, 1, 2}};
    // The cross product must be strictly positive, so a collinear or clockwise turn counts as not
    // turning left.
    const auto turnsLeft = [&corners](int a, int b, int c) {
        return Pnt2D::crossprod(corners[b] - corners[a], corners[c] - corners[a]) > 0.0;
    };
    // Example: for (0,0), (2,1), (0,2), (1,1), the first test gives 4 but the second gives -2,
    // because corner 3 is reflex; the cut then runs from 1 to 3, giving (1,2,3) and (1,3,0), both
    // counter-clockwise.
    if (turnsLeft(0, 1, 2) && turnsLeft(0, 2, 3))
        return {{0, 1, 2}, {0, 2, 3}};
    return {{1, 2, 3}, {1, 3, 0}};
}

void addQualityFills(std::vector<DrawPrimitive>& list, const PatchMesh& mesh)
{
    // One FILL per element, so each element can take its own colour; the node values of an element
    // index mesh.points.
    for (const MeshElement& element : mesh.elements) {
        DrawPrimitive fill{DrawPrimitive::Kind::FILL, DrawLayer::MESH,
                           DrawStyle::qualityColor(MeshQuality::ofElement(mesh.points, element))};
        for (const int node : element)
            fill.points.push_back(*mesh.points[static_cast<std::size_t>(node)]);
        fill.triangles = fillTriangles(fill.points);
        list.push_back(std::move(fill));
    }
}

// One LINE_LOOPS primitive for the whole mesh: loops reuses the element node lists directly as
// indices into the copied points.
DrawPrimitive regionMesh(const PatchMesh& mesh)
{
    DrawPrimitive outlines{DrawPrimitive::Kind::LINE_LOOPS, DrawLayer::MESH, DrawStyle::COLOR_MESH,
                           DrawStyle::LINE_WIDTH};
    outlines.points = valuesOf(mesh.points);
    outlines.loops = mesh.elements;
    return outlines;
}

// Markers of one colour next to each other in the list become one primitive.
void addMarker(std::vector<DrawPrimitive>& list, const Pnt2D& point, DrawLayer layer,
               const Color& color, double size)
{
    // Only the last primitive is examined, so markers separated by any other primitive stay apart.
    // Each segment's strip therefore splits the subdivision markers of neighbouring segments,
    // while end points added back to back merge until the selection colour changes. Colours and
    // sizes are compared exactly.
    const bool sameAsLast = !list.empty() && list.back().kind == DrawPrimitive::Kind::MARKERS &&
                            list.back().layer == layer && list.back().color == color &&
                            list.back().size == size;
    if (!sameAsLast)
        list.push_back({DrawPrimitive::Kind::MARKERS, layer, color, size});
    list.back().points.push_back(point);
}

DrawPrimitive lineStrip(DrawLayer layer, const Color& color, std::vector<Pnt2D> points)
{
    DrawPrimitive line{DrawPrimitive::Kind::LINE_STRIP, layer, color, DrawStyle::LINE_WIDTH};
    line.points = std::move(points);
    return line;
}

DrawPrimitive handles(const Color& color, const std::vector<PntPtr>& points)
{
    DrawPrimitive markers{DrawPrimitive::Kind::MARKERS, DrawLayer::OVERLAY, color,
                          DrawStyle::POINT_SIZE};
    markers.points = valuesOf(points);
    return markers;
}

void addSegment(std::vector<DrawPrimitive>& list, const AppView& view, const SegmentPtr& segment)
{
    list.push_back(lineStrip(DrawLayer::SEGMENT,
                             view.isSegmentSelected(segment) ? DrawStyle::COLOR_SEGMENT_SELECTION
                                                             : DrawStyle::COLOR_SEGMENT,
                             valuesOf(view.getSegmentPts(segment))));
    // The markers follow the strip, so they lie on top of the line they subdivide.
    for (const PntPtr& point : view.getSegmentSdvPts(segment))
        addMarker(list, *point, DrawLayer::SEGMENT, DrawStyle::COLOR_SDV_POINT,
                  DrawStyle::SDV_POINT_SIZE);
}

// Component-wise linear blend: t = 0 gives from, t = 1 gives to.
Color blend(const Color& from, const Color& to, double t)
{
    return {from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t,
            from[2] + (to[2] - from[2]) * t};
}

} // namespace

Color DrawStyle::qualityColor(double quality)
{
    const double q = std::clamp(quality, 0.0, 1.0);
    // Example: q = 0.75 blends FAIR into GOOD at 0.5, giving (0.5, 0.825, 0.0); q = 0.25 blends
    // POOR into FAIR at 0.5, giving (1.0, 0.45, 0.0).
    return q <= 0.5 ? blend(COLOR_QUALITY_POOR, COLOR_QUALITY_FAIR, q / 0.5)
                    : blend(COLOR_QUALITY_FAIR, COLOR_QUALITY_GOOD, (q - 0.5) / 0.5);
}

std::vector<DrawPrimitive> DrawList::ofView(const AppView& view)
{
    std::vector<DrawPrimitive> list;
    // Both loops walk this one copy, and every region fill is pushed before any mesh, so each mesh
    // lies on top of all the fills.
    const std::vector<PatchPtr> patches = view.getPatches();
    for (const PatchPtr& patch : patches)
        list.push_back(regionFill(view, patch));
    for (const PatchPtr& patch : patches) {
        const PatchMesh& mesh = view.getPatchMesh(patch);
        // A patch without elements adds nothing to the mesh layer, not even an empty outline
        // primitive.
        if (mesh.elements.empty())
            continue;
        // Quality fills go in before the outlines, so the element sides stay visible on top of the
        // colours.
        if (view.isMeshQualityShown())
            addQualityFills(list, mesh);
        list.push_back(regionMesh(mesh));
    }
    for (const SegmentPtr& segment : view.getSegments())
        addSegment(list, view, segment);
    for (const PntPtr& point : view.getPoints())
        addMarker(list, *view.getPointLoc(point), DrawLayer::POINT,
                  view.isPointSelected(point) ? DrawStyle::COLOR_POINT_SELECTION
                                              : DrawStyle::COLOR_POINT,
                  DrawStyle::POINT_SIZE);
    return list;
}

// The nodes are computed from the origin, not stepped from one to the next;
// the loops count them, since far from the origin adding a spacing may not
// change a coordinate at all.
std::vector<DrawPrimitive> DrawList::ofGrid(const Grid& grid, const WorldWindow::Rect& window)
{
    const auto [gx, gy] = grid.getGridSpace();
    // A negative spacing would never reach the far side of the window.
    if (gx <= 0.0 || gy <= 0.0)
        return {};
    // Example: a window 300 units wide with gx = 1 spans 300 intervals, more than 150, so the grid
    // is left out. This test also caps the work of the loops below.
    if ((window.right - window.left) / gx > MAX_GRID_INTERVALS ||
        (window.top - window.bottom) / gy > MAX_GRID_INTERVALS)
        return {};

    DrawPrimitive nodes{DrawPrimitive::Kind::MARKERS, DrawLayer::GRID, DrawStyle::COLOR_GRID,
                        DrawStyle::GRID_POINT_SIZE};
    // -trunc(-a) equals trunc(a), so x0 is trunc(left / gx) * gx - gx. Example: left = 2.3 and gx
    // = 1 give x0 = 1, which is 1.3 before the window; left = -2.3 gives x0 = -3, which is 0.7
    // before.
    const double x0 = -std::trunc(-window.left / gx) * gx - gx;
    const double y0 = -std::trunc(-window.bottom / gy) * gy - gy;
    // Example: a window from 0 to 10 with gx = 1 gives x0 = -1, and i runs from 0 to 11, giving
    // nodes from -1 to 10. MAX_GRID_NODES only bounds the count.
    for (int i = 0; i < MAX_GRID_NODES && x0 + i * gx <= window.right; ++i)
        for (int j = 0; j < MAX_GRID_NODES && y0 + j * gy <= window.top; ++j)
            nodes.points.emplace_back(x0 + i * gx, y0 + j * gy);

    // The origin cross is added whether or not the origin lies inside the window.
    return {std::move(nodes),
            lineStrip(DrawLayer::GRID, DrawStyle::COLOR_GRID,
                      {Pnt2D(-gx / 2.0, 0.0), Pnt2D(gx / 2.0, 0.0)}),
            lineStrip(DrawLayer::GRID, DrawStyle::COLOR_GRID,
                      {Pnt2D(0.0, -gy / 2.0), Pnt2D(0.0, gy / 2.0)})};
}

std::vector<DrawPrimitive> DrawList::ofCollectedCurve(const CurveCollector& collector)
{
    // The handles come after the curve, so they are drawn on top of it.
    return {lineStrip(DrawLayer::OVERLAY, DrawStyle::COLOR_COLLECTING,
                      valuesOf(collector.getDrawPoints())),
            handles(DrawStyle::COLOR_COLLECTING, collector.getCtrlPoints())};
}

std::vector<DrawPrimitive> DrawList::ofFence(const Pnt2D& corner, const Pnt2D& opposite)
{
    // A strip is open, so the corner is repeated at the end to close the rectangle.
    return {lineStrip(
        DrawLayer::OVERLAY, DrawStyle::COLOR_SELECTION,
        {corner, Pnt2D(opposite.x, corner.y), opposite, Pnt2D(corner.x, opposite.y), corner})};
}

std::vector<DrawPrimitive> DrawList::ofReshapeCurve(const AppView& view, const CurvePtr& curve)
{
    std::vector<DrawPrimitive> list;
    // The segment strip appears only when the curve has a segment; the handles are added in every
    // case.
    if (const SegmentPtr segment = view.getCurveSegment(curve))
        list.push_back(lineStrip(DrawLayer::OVERLAY, DrawStyle::COLOR_SEGMENT_SELECTION,
                                 valuesOf(view.getSegmentPts(segment))));
    list.push_back(handles(DrawStyle::COLOR_SEGMENT_SELECTION, curve->getReshapeCtrlPoints()));
    return list;
}
