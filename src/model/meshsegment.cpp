#include "model/meshsegment.h"

#include "model/segment.h"

#include <cmath>

namespace {

bool hasSubdivisions(int n, double ratio)
{
    return n >= 2 && ratio > 0.0 && std::isfinite(ratio);
}

// Fractions v(1) ... v(n - 1) of n parts whose sizes change linearly from the
// first part a to the last part a * ratio, adding up to 1.
std::vector<double> gradedFractions(int n, double ratio)
{
    const double r = 1.0 / ratio;
    const double a = 2.0 * r / ((r + 1.0) * n);
    const double b = a * (1.0 - r) / (2.0 * r * (n - 1));
    std::vector<double> fractions;
    fractions.reserve(static_cast<std::size_t>(n - 1));
    for (int i = 1; i < n; ++i)
        fractions.push_back(a * i + b * i * (i - 1));
    return fractions;
}

} // namespace

std::vector<PntPtr> MeshSegment::generateLineSdvPnts(const Pnt2D& p1, const Pnt2D& p2, int n,
                                                     double ratio)
{
    std::vector<PntPtr> pts;
    if (!hasSubdivisions(n, ratio))
        return pts;
    for (double v : gradedFractions(n, ratio))
        pts.push_back(std::make_shared<Pnt2D>(p1 * (1.0 - v) + p2 * v));
    return pts;
}

std::vector<PntPtr> MeshSegment::generateSegmentSdvPnts(const std::shared_ptr<Segment>& segment,
                                                        int n, double ratio)
{
    std::vector<PntPtr> pts;
    if (!hasSubdivisions(n, ratio))
        return pts;
    // The fractions are the curve parameters of the points. Taking them
    // directly, rather than through the segment's length, keeps a segment of
    // length 0 from dividing by zero.
    for (double t : gradedFractions(n, ratio))
        pts.push_back(segment->evalPoint(t));
    return pts;
}
