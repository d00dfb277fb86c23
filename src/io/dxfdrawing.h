#ifndef DXFDRAWING_H
#define DXFDRAWING_H

#include "compgeom/pnt2d.h"
#include "curves/curve.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One curve of a drawing in world coordinates: its kind, its defining points
// in the order CurveFactory takes them, and the name its layer gives it.
struct DxfCurve {
    CurveType kind = CurveType::NONE;
    std::vector<Pnt2D> pts;
    // EntityName-valid; empty for layer "0" and for a layer name with
    // nothing left once made valid.
    std::string name;
    // The line of the drawing's entity the curve comes from (for an inserted
    // block's entity, that of the outermost INSERT).
    int line = 0;
};

// The curves of an ASCII DXF drawing, read all or nothing. The entities of the
// ENTITIES section (model space) become curves in the drawing plane (x, y):
//
//   LINE               a line
//   LWPOLYLINE,        a polyline per straight run and a circle arc per
//   POLYLINE (2D, 3D)  bulged piece (bulge = tan(sweep / 4), positive
//                      counter-clockwise); the closed flag adds the piece
//                      from the last vertex back to the first
//   CIRCLE, ARC        a circle, a circle arc (counter-clockwise from the
//                      start angle to the end angle)
//   SPLINE             its Bezier pieces (DxfSpline::bezierPieces): lines
//                      of a polyline for degree 1, quadratic or cubic Bezier
//                      curves for degree 2 or 3; a rational spline or one of
//                      higher degree becomes cubic pieces within
//                      DxfSpline::REL_TOL of each piece's size
//   ELLIPSE            cubic pieces within the same tolerance (a circle, or
//                      an arc, when both axes are equal)
//   INSERT             the block's entities, placed by the insert's scale,
//                      rotation and translation (and its columns and rows);
//                      blocks in blocks too, MAX_BLOCK_DEPTH deep. Circles and
//                      arcs that a scale makes elliptic become cubic pieces.
//
// Entities on layer "0" inside a block take the layer of the INSERT. Objects
// mirrored by an extrusion direction of (0, 0, -1) are mirrored; those whose
// plane is not the drawing plane, entities of paper space, entities that are
// not curves, circles and ellipses of no size and arcs of no sweep are
// skipped and counted by kind. Curves whose defining points coincide are
// handed on: DxfImport counts those.
class DxfDrawing {
  public:
    static constexpr int MAX_BLOCK_DEPTH = 16;
    static constexpr std::size_t MAX_CURVES = 100000;
    // More control points than this in one spline are refused.
    static constexpr std::size_t MAX_SPLINE_POINTS = 10000;
    static constexpr int MAX_SPLINE_DEGREE = 15;
    // Coordinates beyond this size are taken as a damaged drawing.
    static constexpr double MAX_ABS_COORD = 1e12;
    static constexpr std::uintmax_t MAX_FILE_SIZE = std::uintmax_t{256} << 20;

    struct Reading {
        bool status = false;
        std::vector<DxfCurve> curves;
        // Entities left out, by kind ("TEXT", "HATCH", "paper space", ...).
        std::map<std::string, int> skipped;
        // The $INSUNITS code of the header; 0 (unitless) when it has none.
        int insUnits = 0;
        // On refusal: what is wrong and where (line, entity).
        std::string message;
    };

    static Reading fromText(const std::string& text);
    static Reading readFile(const std::string& path);

    // The unit of an $INSUNITS code, e.g. "millimetres".
    static std::string unitName(int insUnits);

    // The name a layer gives its curves: "\U+XXXX" escapes decoded, text that
    // is not UTF-8 read as Latin-1, control characters, double quotes and
    // backslashes replaced by "_", spaces at the ends dropped, cut to
    // EntityName::MAX_LENGTH characters, and "layer " put before a name that
    // the exports keep for unnamed entities. Layer "0" gives no name.
    static std::string nameOfLayer(const std::string& layer);
};

#endif
