#ifndef DRAWLIST_H
#define DRAWLIST_H

#include "compgeom/pnt2d.h"
#include "compgeom/tesselation.h"
#include "curves/curve.h"
#include "mesh/meshelement.h"
#include "model/worldwindow.h"

#include <array>
#include <vector>

class AppView;
class CurveCollector;
class Grid;

// An RGB triple, each component in [0, 1].
using Color = std::array<double, 3>;

// The colours and sizes of the picture, shared by the canvas and the SVG
// export. Sizes are in pixels: a line's width, a marker's width.
struct DrawStyle {
    static constexpr Color COLOR_BACKGROUND{1.0, 1.0, 1.0};
    static constexpr Color COLOR_SELECTION{1.0, 0.0, 0.0};
    static constexpr Color COLOR_POINT{0.0, 0.0, 0.5};
    static constexpr Color COLOR_POINT_SELECTION{1.0, 0.0, 0.0};
    static constexpr Color COLOR_SEGMENT{0.0, 0.0, 0.0};
    static constexpr Color COLOR_SEGMENT_SELECTION{1.0, 0.0, 0.0};
    static constexpr Color COLOR_PATCH{0.75, 0.75, 0.75};
    static constexpr Color COLOR_PATCH_SELECTION{1.0, 0.75, 0.75};
    static constexpr Color COLOR_COLLECTING{1.0, 0.0, 0.0};
    static constexpr Color COLOR_GRID{0.0, 0.0, 0.0};
    static constexpr Color COLOR_SDV_POINT{0.0, 0.0, 0.5};
    static constexpr Color COLOR_MESH{0.0, 0.0, 0.75};

    // The colour of an element of the quality (MeshQuality's measures):
    // red at 0 and below, yellow at 0.5, green at 1 and above, blended
    // linearly in between.
    static Color qualityColor(double quality);
    static constexpr Color COLOR_QUALITY_POOR{1.0, 0.0, 0.0};
    static constexpr Color COLOR_QUALITY_FAIR{1.0, 0.9, 0.0};
    static constexpr Color COLOR_QUALITY_GOOD{0.0, 0.75, 0.0};

    static constexpr double LINE_WIDTH = 1.0;
    static constexpr double POINT_SIZE = 6.0;
    static constexpr double SDV_POINT_SIZE = 4.0;
    static constexpr double GRID_POINT_SIZE = 1.0;
    // A mesh element smaller than this (the larger side of its bounding box)
    // has its sides so close together that the canvas draws the area the
    // mesh fills there instead of them.
    static constexpr double SMALL_ELEMENT_PIXELS = 3.0;
};

// What a primitive shows, in the order the layers are drawn. The grid and the
// overlays of the mouse modes (the curve being drawn, the fence, the reshape
// handles) are the canvas's alone; the SVG picture shows the model only.
enum class DrawLayer { REGION, MESH, SEGMENT, POINT, GRID, OVERLAY };

// One thing to draw, in world coordinates.
struct DrawPrimitive {
    enum class Kind {
        // A filled polygon: points is its outline, triangles cut it into
        // triangles (indices into points) for a drawing that fills only those.
        FILL,
        // Closed outlines: each entry of loops is one, indices into points.
        LINE_LOOPS,
        // An open line through the points in order.
        LINE_STRIP,
        // A dot size pixels across at each point: square on the canvas, as
        // OpenGL draws points, round in the SVG picture.
        MARKERS
    };

    Kind kind;
    DrawLayer layer;
    Color color;
    // The line width, or the markers' diameter, in pixels; none for a fill.
    double size = 0.0;
    std::vector<Pnt2D> points{};
    std::vector<TriangleIndices> triangles{};
    std::vector<MeshElement> loops{};
    // For a fill with holes: how many points of the outline each loop has,
    // the outer loop first, then the holes; empty for a fill of one loop.
    std::vector<std::size_t> loopSizes{};
};

// The ordered list of what the picture of a model shows, built once for the
// canvas and for the SVG export alike; each draws it front to back, so a
// later primitive lies on top of an earlier one.
class DrawList {
  public:
    // The grid is not drawn when a row or a column across the window would
    // have more than this many intervals.
    static constexpr double MAX_GRID_INTERVALS = 150.0;

    // By layer: region fills, meshes, segments each followed by the markers
    // of its subdivision points, then the segments' end points; within a
    // layer in model order. Selected entities take their selection colour.
    // While the view shows mesh quality, each mesh's elements come filled
    // in their quality colours, one fill per element, before its outlines.
    static std::vector<DrawPrimitive> ofView(const AppView& view);

    // The grid nodes within the window and a cross of one spacing at the
    // origin; nothing for a spacing that is not positive or too fine for the
    // window.
    static std::vector<DrawPrimitive> ofGrid(const Grid& grid, const WorldWindow::Rect& window);

    // The curve under collection as it would be drawn, with markers at its
    // control points.
    static std::vector<DrawPrimitive> ofCollectedCurve(const CurveCollector& collector);
    // The outline of the fence from one corner to the opposite one.
    static std::vector<DrawPrimitive> ofFence(const Pnt2D& corner, const Pnt2D& opposite);
    // The segment of the curve under reshape, in the selection colour, with
    // markers at the curve's handles.
    static std::vector<DrawPrimitive> ofReshapeCurve(const AppView& view, const CurvePtr& curve);
};

#endif
