#ifndef PLAINLOOPCROSSINGS_H
#define PLAINLOOPCROSSINGS_H

// The plain form of loopsCrossProperly: every pair of edges of all loops, each
// edge taking the ends of the other strictly to opposite sides by the exact
// orientation test. The grid form must give the same answer.

#include "compgeom/compgeom.h"

#include <vector>

inline bool loopsCrossProperlyPlain(const std::vector<std::vector<PntPtr>>& loops)
{
    struct Edge {
        Pnt2D a, b;
    };
    std::vector<Edge> edges;
    for (const std::vector<PntPtr>& loop : loops)
        for (size_t k = 0; k < loop.size(); ++k)
            edges.push_back({*loop[k], *loop[(k + 1) % loop.size()]});
    const auto sidesDiffer = [](const Pnt2D& a, const Pnt2D& b, const Pnt2D& c, const Pnt2D& d) {
        const DetSign sc = CompGeom::signOrient2d(a, b, c);
        const DetSign sd = CompGeom::signOrient2d(a, b, d);
        return sc != DetSign::ZERO && sd != DetSign::ZERO && sc != sd;
    };
    for (size_t i = 0; i < edges.size(); ++i)
        for (size_t j = i + 1; j < edges.size(); ++j)
            if (sidesDiffer(edges[i].a, edges[i].b, edges[j].a, edges[j].b) &&
                sidesDiffer(edges[j].a, edges[j].b, edges[i].a, edges[i].b))
                return true;
    return false;
}

#endif
