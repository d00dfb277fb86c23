// Join refuses, by kind alone, every pair of curve kinds it cannot merge, with
// the asking curve's message; the geometry of the pair plays no part.

#include "support/builders.h"
#include "curves/circle.h"
#include "curves/circlearc.h"
#include "curves/cubicbezier.h"
#include "curves/line.h"
#include "curves/polyline.h"
#include "curves/quadbezier.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace {

// A curve of the kind with an end at the joint (1, 0).
CurvePtr endingAtJoint(CurveType kind)
{
    // Each kind's curve has its start or finish at (1, 0). The circle starts and ends at (1, 0),
    // its point on a circle around (2, 0). The arc starts there, around (1, 1).
    switch (kind) {
    case CurveType::LINE:
        return makeLine(0, 0, 1, 0);
    case CurveType::POLYLINE:
        return makePolyline({{0, 1}, {0, 0}, {1, 0}});
    case CurveType::QUADBEZIER:
        return std::make_shared<QuadBezier>(pnt(0, 0), pnt(0.5, 1), pnt(1, 0));
    case CurveType::CUBICBEZIER:
        return std::make_shared<CubicBezier>(pnt(0, 0), pnt(0.3, 1), pnt(0.7, 1), pnt(1, 0));
    case CurveType::CIRCLE:
        return std::make_shared<Circle>(pnt(2, 0), pnt(1, 0));
    case CurveType::CIRCLEARC:
        return std::make_shared<CircleArc>(pnt(1, 1), pnt(1, 0), pnt(2, 1));
    case CurveType::NONE:
        break;
    }
    // NONE has no curve here; the test never asks for it, since refusalByKind lists only the six
    // kinds.
    return nullptr;
}

// Keyed by the asking kind. The outer loop reads the message from here, and both loops use the
// keys as the list of kinds.
const std::map<CurveType, std::string> refusalByKind = {
    {CurveType::LINE,
     "Cannot join segments:\n A LINE curve may be joined only with a LINE or a POLYLINE."},
    {CurveType::POLYLINE,
     "Cannot join segments:\n A POLYLINE curve may be joined only with a LINE or a POLYLINE."},
    {CurveType::QUADBEZIER, "Cannot join segments:\n A quadratic Bezier curve may be joined only "
                            "with another quadratic Bezier."},
    {CurveType::CUBICBEZIER, "Cannot join segments:\n A cubic Bezier curve may be joined only "
                             "with another cubic Bezier."},
    {CurveType::CIRCLE,
     "Cannot join segments:\n A closed curve may not be joined with another curve."},
    {CurveType::CIRCLEARC, "Cannot join segments:\n A circle arc curve may be joined only with "
                           "another circle arc."},
};

// The pairs the kinds accept; every other pair is refused by kind.
const std::set<std::pair<CurveType, CurveType>> joinableKinds = {
    {CurveType::LINE, CurveType::LINE},
    {CurveType::LINE, CurveType::POLYLINE},
    {CurveType::POLYLINE, CurveType::LINE},
    {CurveType::POLYLINE, CurveType::POLYLINE},
    {CurveType::QUADBEZIER, CurveType::QUADBEZIER},
    {CurveType::CUBICBEZIER, CurveType::CUBICBEZIER},
    {CurveType::CIRCLEARC, CurveType::CIRCLEARC},
};

TEST(JoinKinds, EveryPairOfKindsThatCannotMergeIsRefusedWithTheAskingKindsMessage)
{
    // Six kinds give 36 ordered pairs; the 7 joinable ones are skipped, leaving 29 that must each
    // be refused.
    for (const auto& [asking, message] : refusalByKind) {
        for (const auto& [other, unused] : refusalByKind) {
            if (joinableKinds.count({asking, other}) != 0)
                continue;
            SCOPED_TRACE(toString(asking) + " joined with " + toString(other));
            const CurvePtr self = endingAtJoint(asking);
            const CurvePtr partner = endingAtJoint(other);
            // The message comes from self. A LINE asked to join a CIRCLE expects the LINE
            // sentence, and a CIRCLE asked to join a LINE expects the closed-curve one.
            const JoinResult joined = self->join(*partner, Pnt2D(1, 0), 0.001);
            EXPECT_FALSE(joined.status);
            EXPECT_EQ(joined.curve, nullptr);
            EXPECT_EQ(joined.message, message);
        }
    }
}

} // namespace
