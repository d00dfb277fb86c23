/*
 * Arc-length queries over a point chain, each a single pass over its chords. closestPointSeg
 * carries the length of the chords already passed, so a hit's arc length is that sum plus the
 * distance along its own chord. paramAt walks the chords, subtracting their lengths from s until
 * one holds what is left, then interpolates that chord's two parameters.
 */
#include "compgeom/pointchain.h"

#include "compgeom/compgeom.h"

#include <algorithm>

namespace PointChain {

ChainClosestPoint closestPointSeg(const std::vector<PntPtr>& chain, double x, double y)
{
    const Pnt2D target(x, y);
    ChainClosestPoint best;
    double lengthBefore = 0.0;
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
        const ClosestPointSegmentResult onChord =
            CompGeom::getClosestPointSegment(chain[i], chain[i + 1], target);
        // i == 0 seeds best from the first chord; the strict < keeps the earlier chord on a tie.
        // With fewer than two points the loop never runs and point stays null.
        if (i == 0 || onChord.distance < best.distance) {
            best.point = onChord.point;
            best.distance = onChord.distance;
            best.seg = static_cast<int>(i);
            best.s = lengthBefore + Pnt2D::euclidiandistance(*chain[i], *onChord.point);
        }
        lengthBefore += Pnt2D::euclidiandistance(*chain[i], *chain[i + 1]);
    }
    if (best.point) {
        best.point = std::make_shared<Pnt2D>(*best.point);
    }
    return best;
}

double paramAt(const std::vector<PntPtr>& chain, const std::vector<double>& params, double s)
{
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
        const double chord = Pnt2D::euclidiandistance(*chain[i], *chain[i + 1]);
        // The last chord takes whatever s is left. Example: chords of length 3 and 4, params {0,
        // 1, 2}, s = 5: s drops to 2 on the second chord, giving 1 + 0.5 * 1 = 1.5.
        if (s <= chord || i + 2 == chain.size()) {
            // A zero-length chord gives 0; a negative s or an s past the end clamps to the chord's
            // ends.
            const double along = chord > 0.0 ? std::clamp(s / chord, 0.0, 1.0) : 0.0;
            return params[i] + along * (params[i + 1] - params[i]);
        }
        s -= chord;
    }
    // Reached only for chains of fewer than two points; params must not be empty.
    return params.front();
}

double length(const std::vector<PntPtr>& chain)
{
    double total = 0.0;
    for (size_t i = 1; i < chain.size(); ++i) {
        total += Pnt2D::euclidiandistance(*chain[i - 1], *chain[i]);
    }
    return total;
}

BoundBox boundBox(const std::vector<PntPtr>& chain)
{
    // Seeding from the first point is why the chain must not be empty.
    BoundBox box{chain.front()->x, chain.front()->x, chain.front()->y, chain.front()->y};
    for (const PntPtr& p : chain) {
        box.xmin = std::min(box.xmin, p->x);
        box.xmax = std::max(box.xmax, p->x);
        box.ymin = std::min(box.ymin, p->y);
        box.ymax = std::max(box.ymax, p->y);
    }
    return box;
}

} // namespace PointChain
