#ifndef MESHSEGMENT_H
#define MESHSEGMENT_H

#include "compgeom/pnt2d.h"
#include "model/displayflag.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Segment;

// The current subdivision parameters of the segment subdivision window and
// the graded subdivision of segments by them.
//
// A segment's curve is cut into stretches at its corners: the inner vertices
// of a polyline where its direction turns by more than CORNER_ANGLE_DEGREES
// (the other curve kinds are smooth and make one stretch). Every corner is a
// subdivision point with the vertex's very coordinates, and every stretch has
// at least one part, so a segment may get more parts than asked for. The
// grading runs along the whole curve: the parts' sizes change linearly from
// the first part of the curve to its last, `ratio` times the first.
class MeshSegment : public DisplayFlag {
  public:
    // Whether the window sets each segment's number of parts, or the size of
    // its parts.
    enum class PartsBy { COUNT, ELEMENT_SIZE };

    // Points clicked on a straight line without snapping turn by less; a
    // turn this small shifts the line by under 2% of a stretch's length.
    static constexpr double CORNER_ANGLE_DEGREES = 1.0;
    // The most parts an element size may give one segment.
    static constexpr int MAX_PARTS = 10000;
    static constexpr char SIZE_RULE[] = "The element size must be a number greater than 0";

    // The subdivision points of a segment, or why it cannot have them.
    struct Subdivision {
        bool status = false;
        std::vector<PntPtr> points;
        std::string message;
    };

    void setPartsBy(PartsBy by) { partsBy = by; }
    PartsBy getPartsBy() const { return partsBy; }

    void setNumberOfSubdivisions(int n) { nsdv = n; }
    int getNumberOfSubdivisions() const { return nsdv; }

    void setElementSize(double size) { elementSize = size; }
    double getElementSize() const { return elementSize; }

    void setSubdivisionRatio(double r) { ratio = r; }
    double getSubdivisionRatio() const { return ratio; }

    // The segment's subdivision by the current parameters.
    Subdivision subdivide(const std::shared_ptr<Segment>& segment) const;

    // The n - 1 interior points between p1 and p2, as new points in order from
    // p1; the last part is `ratio` times the first. Empty when n < 2 or the
    // ratio is not a positive finite number.
    static std::vector<PntPtr> generateLineSdvPnts(const Pnt2D& p1, const Pnt2D& p2, int n,
                                                   double ratio);

    // The interior subdivision points of the segment's curve, as new points
    // from its start to its end: n parts (at least one per stretch), shared
    // out so that each corner falls on the graded point nearest to it, which
    // is by length when the ratio is 1. Within a stretch the points are
    // graded in the curve parameter (a polyline's is its arc length, a Bezier
    // curve's is not). Empty when the ratio is not a positive finite number.
    static std::vector<PntPtr> generateSegmentSdvPnts(const std::shared_ptr<Segment>& segment,
                                                      int n, double ratio);

    // The same with each stretch getting the number of parts whose length is
    // closest to `size` (partsForLength). Status false, with the reason, when
    // the size is not a positive finite number or makes more than MAX_PARTS
    // parts.
    static Subdivision generateSegmentSdvPntsOfSize(const std::shared_ptr<Segment>& segment,
                                                    double size, double ratio);

    // Whether the size is a positive finite number.
    static bool isElementSize(double size);

    // The number of equal parts of a length whose part length is closest to
    // `size`, at least 1; of two equally close, the larger number. None when
    // the size is not a positive finite number or the number exceeds
    // MAX_PARTS.
    static std::optional<int> partsForLength(double length, double size);

  private:
    PartsBy partsBy = PartsBy::COUNT;
    int nsdv = 1;
    double elementSize = 1.0;
    double ratio = 1.0;
};

#endif
