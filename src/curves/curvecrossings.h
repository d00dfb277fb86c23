#ifndef CURVECROSSINGS_H
#define CURVECROSSINGS_H

#include "compgeom/pnt2d.h"
#include "curves/curve.h"

#include <functional>
#include <vector>

// Where to cut a curve: the curve parameters of the cuts, increasing, and one
// point object per cut, the place that both pieces around it end at.
struct CutPlaces {
    std::vector<double> params;
    std::vector<PntPtr> pts;
};

// The cuts of a curve that meets itself. overlap[k] tells that the piece after
// cut k runs over an earlier part of the curve.
struct SelfCrossingCuts {
    bool status = false;
    CutPlaces cuts;
    std::vector<bool> overlap;
};

// The cuts of two curves at their common places: the same point objects on
// both, in order along A and in order along B. overlapA[k] tells that A's
// piece after cut k lies on B.
struct CurvesCrossingCuts {
    bool status = false;
    CutPlaces cutsA;
    CutPlaces cutsB;
    std::vector<bool> overlapA;
};

// Finds where curves cross or touch themselves or each other. The places are
// found on the curves' polylines (exact predicates and ABSTOL, as
// CompGeom::splitSelfIntersected and CompGeom::computePolyPolyIntersection
// find them) and then refined onto the curves themselves by Newton iteration,
// which succeeds only within Curve::COORD_TOL; places are paired and put onto
// a closed curve's seam within distTol.
class CurveCrossings {
  public:
    // visit(i, j) of forEachClosePointPair: true when it paired entries i and j.
    using PairVisit = std::function<bool(int, int)>;
    // A walk over the entries closer than tol to each other, as
    // forEachClosePointPair walks them.
    using ClosePairWalk =
        std::function<void(const std::vector<PntPtr>& pts, const std::vector<bool>& leftOut,
                           double tol, const PairVisit& visit)>;

    // forEachClosePointPair itself, the walk the refinement takes unless told otherwise.
    static void gridPairWalk(const std::vector<PntPtr>& pts, const std::vector<bool>& leftOut,
                             double tol, const PairVisit& visit);

    // The cuts of a curve where its polyline (the curve's equivalent polyline,
    // whose entries may be the curve's own points) meets itself; status false
    // when it does not. The curve's points stay where they are, except an own
    // point that is a cut's point object and moves onto the refined cut.
    // The two passes through one crossing, paired by pairWalk within distTol,
    // are refined onto one point.
    static SelfCrossingCuts selfCrossingCuts(const Curve& curve,
                                             const std::vector<PntPtr>& polyline, double distTol,
                                             const ClosePairWalk& pairWalk = gridPairWalk);

    // The cuts of two curves where their polylines meet; status false when
    // they do not. No point of either curve moves. A place whose refinement
    // fails is cut where the polylines meet.
    static CurvesCrossingCuts crossingCuts(const Curve& curveA, const std::vector<PntPtr>& polyA,
                                           const Curve& curveB, const std::vector<PntPtr>& polyB,
                                           double distTol);

    // Moves the first and then the last point of an open curve onto the
    // polyline `target` (a snapshot of its points) where it lies within tol of
    // it, and lets the curve adapt to its moved ends. Returns whether an end
    // moved, after which the curve's polyline is to be taken anew.
    static bool snapEndsOnto(Curve& curve, const std::vector<PntPtr>& target, double tol);
};

#endif
