#ifndef MESHSEGMENT_H
#define MESHSEGMENT_H

#include "compgeom/pnt2d.h"
#include "model/displayflag.h"

#include <memory>
#include <vector>

class Segment;

// The current subdivision parameters of the segment subdivision window and
// the graded subdivision of segments by them.
class MeshSegment : public DisplayFlag {
  public:
    void setNumberOfSubdivisions(int n) { nsdv = n; }
    int getNumberOfSubdivisions() const { return nsdv; }

    void setSubdivisionRatio(double r) { ratio = r; }
    double getSubdivisionRatio() const { return ratio; }

    // The n - 1 interior points between p1 and p2, as new points in order from
    // p1; the last part is `ratio` times the first. Empty when n < 2 or the
    // ratio is not a positive finite number.
    static std::vector<PntPtr> generateLineSdvPnts(const Pnt2D& p1, const Pnt2D& p2, int n,
                                                   double ratio);

    // The interior subdivision points of the segment's curve, as new points
    // from its start to its end, graded in the curve parameter (not in arc
    // length). Empty when n < 2 or the ratio is not a positive finite number.
    static std::vector<PntPtr> generateSegmentSdvPnts(const std::shared_ptr<Segment>& segment,
                                                      int n, double ratio);

  private:
    int nsdv = 1;
    double ratio = 1.0;
};

#endif
