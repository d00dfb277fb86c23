#include "model/meshsegment.h"

#include "compgeom/decimaltext.h"
#include "curves/curve.h"
#include "model/segment.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

bool isValidRatio(double ratio)
{
    return ratio > 0.0 && std::isfinite(ratio);
}

// The places of the n + 1 ends of n parts whose sizes change linearly from the
// first part a to the last part a * ratio, from exactly 0 to exactly 1.
std::vector<double> gradedFractions(int n, double ratio)
{
    std::vector<double> fractions{0.0};
    fractions.reserve(static_cast<std::size_t>(n) + 1);
    if (n > 1) {
        const double r = 1.0 / ratio;
        const double a = 2.0 * r / ((r + 1.0) * n);
        const double b = a * (1.0 - r) / (2.0 * r * (n - 1));
        for (int i = 1; i < n; ++i)
            fractions.push_back(a * i + b * i * (i - 1));
    }
    fractions.push_back(1.0);
    return fractions;
}

// A curve cut at its corners: the curve parameter where each stretch ends
// (the last at 1), its length, and the corner vertices between stretches.
struct Stretches {
    std::vector<double> ends;
    std::vector<double> lengths;
    std::vector<Pnt2D> corners;
};

// Toleranced: the turn at a vertex is the angle between its two chords,
// measured by atan2 of their floating-point cross and dot products.
bool turnsAtCorner(const Pnt2D& before, const Pnt2D& at, const Pnt2D& after)
{
    const Pnt2D in = at - before;
    const Pnt2D out = after - at;
    const double turn = std::atan2(std::abs(Pnt2D::crossprod(in, out)), Pnt2D::dotprod(in, out));
    return turn > MeshSegment::CORNER_ANGLE_DEGREES * M_PI / 180.0;
}

// A polyline is parametrized by its length, so a corner's parameter is the
// length up to it over the whole length.
Stretches polylineStretches(const std::vector<PntPtr>& vertices)
{
    std::vector<double> lengthTo{0.0};
    for (std::size_t i = 1; i < vertices.size(); ++i)
        lengthTo.push_back(lengthTo.back() +
                           Pnt2D::euclidiandistance(*vertices[i - 1], *vertices[i]));
    const double total = lengthTo.back();
    Stretches stretches;
    double stretchStart = 0.0;
    for (std::size_t i = 1; i + 1 < vertices.size() && total > 0.0; ++i) {
        if (!turnsAtCorner(*vertices[i - 1], *vertices[i], *vertices[i + 1]))
            continue;
        stretches.ends.push_back(lengthTo[i] / total);
        stretches.lengths.push_back(lengthTo[i] - stretchStart);
        stretches.corners.push_back(*vertices[i]);
        stretchStart = lengthTo[i];
    }
    stretches.ends.push_back(1.0);
    stretches.lengths.push_back(total - stretchStart);
    return stretches;
}

Stretches stretchesOf(const Segment& segment)
{
    const Curve& curve = *segment.getCurve();
    if (curve.getType() == CurveType::POLYLINE)
        return polylineStretches(curve.getCtrlPoints());
    return {{1.0}, {segment.length()}, {}};
}

// The index of the graded fraction nearest to f.
int nearestFraction(const std::vector<double>& fractions, double f)
{
    const auto above = std::lower_bound(fractions.begin(), fractions.end(), f);
    if (above == fractions.begin())
        return 0;
    if (above == fractions.end() || f - *(above - 1) <= *above - f)
        return static_cast<int>(above - fractions.begin()) - 1;
    return static_cast<int>(above - fractions.begin());
}

// Shares n parts out over the stretches: each stretch ends at the graded
// point nearest to its end, keeping at least one part in every stretch.
std::vector<int> countsForTotal(const std::vector<double>& ends, int n, double ratio)
{
    const int m = static_cast<int>(ends.size());
    if (n <= m)
        return std::vector<int>(ends.size(), 1);
    const std::vector<double> fractions = gradedFractions(n, ratio);
    std::vector<int> counts;
    int reached = 0;
    for (int j = 0; j + 1 < m; ++j) {
        const int end =
            std::clamp(nearestFraction(fractions, ends[j]), reached + 1, n - (m - 1 - j));
        counts.push_back(end - reached);
        reached = end;
    }
    counts.push_back(n - reached);
    return counts;
}

// The points of the given part counts per stretch, graded along the whole
// curve: stretch j holds the graded points from its first to its last part,
// rescaled to run over the stretch's parameter interval.
std::vector<PntPtr> placePoints(const Segment& segment, const Stretches& stretches,
                                const std::vector<int>& counts, double ratio)
{
    const int total = std::accumulate(counts.begin(), counts.end(), 0);
    const std::vector<double> fractions = gradedFractions(total, ratio);
    std::vector<PntPtr> pts;
    int first = 0;
    double start = 0.0;
    for (std::size_t j = 0; j < counts.size(); ++j) {
        const int last = first + counts[j];
        const double end = stretches.ends[j];
        const double span = fractions[last] - fractions[first];
        for (int i = first + 1; i < last; ++i)
            pts.push_back(segment.evalPoint(start + (fractions[i] - fractions[first]) / span *
                                                        (end - start)));
        if (j < stretches.corners.size())
            pts.push_back(std::make_shared<Pnt2D>(stretches.corners[j]));
        first = last;
        start = end;
    }
    return pts;
}

MeshSegment::Subdivision tooManyParts(double size)
{
    return {false,
            {},
            "An element size of " + DecimalText::fromDouble(size) + " makes more than " +
                std::to_string(MeshSegment::MAX_PARTS) + " parts on a curve."};
}

} // namespace

MeshSegment::Subdivision MeshSegment::subdivide(const std::shared_ptr<Segment>& segment) const
{
    if (partsBy == PartsBy::ELEMENT_SIZE)
        return generateSegmentSdvPntsOfSize(segment, elementSize, ratio);
    return {true, generateSegmentSdvPnts(segment, nsdv, ratio), {}};
}

std::vector<PntPtr> MeshSegment::generateLineSdvPnts(const Pnt2D& p1, const Pnt2D& p2, int n,
                                                     double ratio)
{
    std::vector<PntPtr> pts;
    if (n < 2 || !isValidRatio(ratio))
        return pts;
    const std::vector<double> fractions = gradedFractions(n, ratio);
    for (int i = 1; i < n; ++i) {
        const double v = fractions[static_cast<std::size_t>(i)];
        pts.push_back(std::make_shared<Pnt2D>(p1 * (1.0 - v) + p2 * v));
    }
    return pts;
}

std::vector<PntPtr> MeshSegment::generateSegmentSdvPnts(const std::shared_ptr<Segment>& segment,
                                                        int n, double ratio)
{
    if (!isValidRatio(ratio))
        return {};
    // The fractions are the curve parameters of the points. Taking them
    // directly, rather than through the segment's length, keeps a segment of
    // length 0 from dividing by zero.
    const Stretches stretches = stretchesOf(*segment);
    return placePoints(*segment, stretches, countsForTotal(stretches.ends, n, ratio), ratio);
}

MeshSegment::Subdivision
MeshSegment::generateSegmentSdvPntsOfSize(const std::shared_ptr<Segment>& segment, double size,
                                          double ratio)
{
    if (!isElementSize(size))
        return {false, {}, std::string(SIZE_RULE) + ", not " + DecimalText::fromDouble(size) + "."};
    if (!isValidRatio(ratio))
        return {true, {}, {}};
    const Stretches stretches = stretchesOf(*segment);
    std::vector<int> counts;
    for (double length : stretches.lengths) {
        const std::optional<int> parts = partsForLength(length, size);
        if (!parts)
            return tooManyParts(size);
        counts.push_back(*parts);
    }
    if (std::accumulate(counts.begin(), counts.end(), 0LL) > MAX_PARTS)
        return tooManyParts(size);
    return {true, placePoints(*segment, stretches, counts, ratio), {}};
}

bool MeshSegment::isElementSize(double size)
{
    return size > 0.0 && std::isfinite(size);
}

std::optional<int> MeshSegment::partsForLength(double length, double size)
{
    const double quotient = length / size;
    if (!isElementSize(size) || !(quotient <= MAX_PARTS))
        return std::nullopt;
    const int fewer = std::max(1, static_cast<int>(std::floor(quotient)));
    // Of the part lengths just above and just below the size, the closer.
    const bool moreIsCloser = size - length / (fewer + 1) <= length / fewer - size;
    const int parts = moreIsCloser ? fewer + 1 : fewer;
    if (parts > MAX_PARTS)
        return std::nullopt;
    return parts;
}
