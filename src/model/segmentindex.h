#ifndef SEGMENTINDEX_H
#define SEGMENTINDEX_H

#include "compgeom/boundbox.h"
#include "compgeom/boxgrid.h"
#include "curves/curve.h"
#include "model/segment.h"

#include <vector>

// The boxes of a list of segments, taken once, and a grid over them, so that
// a question about one place looks only at the segments that may reach it.
// Positions are indices into the list the index was built from. The index
// does not follow the segments: build it anew when the list changes or a
// point of a segment moves.
class SegmentIndex {
  public:
    explicit SegmentIndex(const std::vector<SegmentPtr>& segments);

    // The extent of segment k's polyline, as Segment::getBoundBox gives it.
    const BoundBox& getBoundBox(int k) const { return polylineBoxes[k]; }

    // Fills `ids` with the ascending positions of the segments whose curve
    // may have a point within tol of (x, y) on both axes. Every segment with
    // a curve point that near is named (see segmentindex.cpp).
    void segmentsNear(double x, double y, double tol, std::vector<int>& ids) const;

  private:
    std::vector<BoundBox> polylineBoxes;
    // Per segment, a box that holds its whole curve.
    std::vector<BoundBox> reaches;
    BoxGrid grid;
};

#endif
