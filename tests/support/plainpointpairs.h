#ifndef PLAINPOINTPAIRS_H
#define PLAINPOINTPAIRS_H

// The plain form of forEachClosePointPair: every later entry is measured
// against entry i. The grid form must visit the same pairs in the same order.

#include "compgeom/pnt2d.h"

#include <vector>

template <typename Visit>
void forEachClosePointPairPlain(const std::vector<PntPtr>& pts, const std::vector<bool>& leftOut,
                                double tol, Visit&& visit)
{
    for (size_t i = 0; i < pts.size(); ++i) {
        if (leftOut[i])
            continue;
        for (size_t j = i + 1; j < pts.size(); ++j) {
            if (leftOut[j] || Pnt2D::euclidiandistance(*pts[i], *pts[j]) >= tol)
                continue;
            if (visit(static_cast<int>(i), static_cast<int>(j)))
                break;
        }
    }
}

#endif
