#ifndef RESTCUTSPLIT_H
#define RESTCUTSPLIT_H

// The plain form of Segment::split: each cut is found again on what is left
// of the curve, which is split off as a new curve (with its polyline), and
// every later estimate is restated on it after every cut. Segment::split makes
// the same cuts in one pass; these are the pieces it must give.

#include "curves/curve.h"
#include "model/segment.h"

#include <memory>
#include <vector>

inline std::vector<SegmentPtr> splitByRestCuts(const Segment& segment, std::vector<double> params,
                                               const std::vector<PntPtr>& pts)
{
    const size_t n = pts.size();
    std::vector<CurvePtr> curves;
    CurvePtr rest = segment.getCurve();
    for (size_t i = 0; i < n; ++i) {
        if (!rest) {
            curves.push_back(nullptr);
            continue;
        }
        const double t = rest->closestPointParam(pts[i]->x, pts[i]->y, params[i]).t;
        const SplitResult cut = rest->split(t);
        curves.push_back(cut.left);
        rest = cut.right;
        const double restSpan = 1.0 - params[i];
        for (size_t j = i + 1; j < n; ++j)
            params[j] = restSpan > 0.0 ? (params[j] - params[i]) / restSpan : 1.0;
    }
    curves.push_back(rest);

    std::vector<SegmentPtr> pieces;
    for (size_t k = 0; k <= n; ++k) {
        const CurvePtr& piece = curves[k];
        if (!piece) {
            pieces.push_back(nullptr);
            continue;
        }
        if (k > 0)
            piece->getPntInit()->setCoords(pts[k - 1]->x, pts[k - 1]->y);
        if (k < n)
            piece->getPntEnd()->setCoords(pts[k]->x, pts[k]->y);
        piece->adaptToMovedEnds();
        pieces.push_back(std::make_shared<Segment>(piece));
    }
    return pieces;
}

#endif
