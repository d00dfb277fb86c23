#ifndef DXFWRITER_H
#define DXFWRITER_H

#include <string>

class AppModel;

// The model's curves as an ASCII DXF drawing (release 2000, AC1015), one
// entity per segment in model order, on the layer of the segment's name
// (layer "0" for an unnamed one):
//
//   LINE, POLYLINE    LINE, LWPOLYLINE (closed flag when it ends where it
//                     starts)
//   CIRCLE, CIRCLEARC CIRCLE, ARC (counter-clockwise, angles in degrees)
//   QUADBEZIER,       SPLINE of degree 2 or 3 with one clamped knot span:
//   CUBICBEZIER       the same curve, control points and all
//
// Numbers are written in their shortest round-trip form, so DxfDrawing reads
// the same points back (circles and arcs within rounding of their angles).
// Names become layer names in the drawing's code page, Windows-1252: the
// characters U+00A0 to U+00FF as single bytes, the others beyond U+007F as
// "\U+XXXX", and those a layer name cannot hold (< > / : ; ? * | = `) as "_".
class DxfWriter {
  public:
    struct Writing {
        bool status = false;
        std::string message;
    };

    static std::string toText(const AppModel& model);
    static Writing writeFile(const AppModel& model, const std::string& path);

    // The layer name of a segment name.
    static std::string layerOfName(const std::string& name);
};

#endif
