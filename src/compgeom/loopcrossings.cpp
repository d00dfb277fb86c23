#include "compgeom/loopcrossings.h"

#include "compgeom/boxgrid.h"
#include "compgeom/compgeom.h"

#include <algorithm>
#include <cmath>

namespace {

struct Edge {
    Pnt2D from;
    Pnt2D to;
};

bool isFinite(const Edge& edge)
{
    return std::isfinite(edge.from.x) && std::isfinite(edge.from.y) && std::isfinite(edge.to.x) &&
           std::isfinite(edge.to.y);
}

// c and d lie strictly on opposite sides of the line ab.
bool strictlyApart(const Pnt2D& a, const Pnt2D& b, const Pnt2D& c, const Pnt2D& d)
{
    const DetSign sc = CompGeom::signOrient2d(a, b, c);
    const DetSign sd = CompGeom::signOrient2d(a, b, d);
    return sc != DetSign::ZERO && sd != DetSign::ZERO && sc != sd;
}

// Edges whose boxes lie apart cannot cross; the cheap test goes first.
bool crossProperly(const Edge& e, const Edge& f)
{
    const auto& [a, b] = e;
    const auto& [c, d] = f;
    if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
        std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y))
        return false;
    return strictlyApart(a, b, c, d) && strictlyApart(c, d, a, b);
}

std::vector<Edge> edgesOf(const std::vector<std::vector<PntPtr>>& loops)
{
    std::vector<Edge> edges;
    for (const std::vector<PntPtr>& loop : loops)
        for (std::size_t k = 0; k < loop.size(); ++k)
            edges.push_back({*loop[k], *loop[(k + 1) % loop.size()]});
    return edges;
}

// The grid is laid over the finite vertices; an edge with a coordinate that
// is not finite has no cells and is tested against every edge.
bool anyPairCrosses(const std::vector<Edge>& edges)
{
    const int n = static_cast<int>(edges.size());
    std::vector<BoundBox> vertexBoxes;
    std::vector<int> unfiled;
    for (int k = 0; k < n; ++k) {
        if (!isFinite(edges[k])) {
            unfiled.push_back(k);
            continue;
        }
        const Pnt2D& p = edges[k].from;
        vertexBoxes.push_back({p.x, p.x, p.y, p.y});
    }
    for (int k : unfiled)
        for (int m = 0; m < n; ++m)
            if (m != k && crossProperly(edges[k], edges[m]))
                return true;

    const GridLayout layout(vertexBoxes);
    // Two crossing edges hold the crossing point, so they share its cell.
    // Edges that follow each other share a vertex, which lies on the line of
    // either: they never cross and need no exception.
    const auto finiteEnds = [&](int k, Pnt2D ends[2]) {
        ends[0] = edges[k].from;
        ends[1] = edges[k].to;
        return isFinite(edges[k]);
    };
    return anyEdgesInACellMeet(layout, n, finiteEnds,
                               [&](int k, int m) { return crossProperly(edges[k], edges[m]); });
}

} // namespace

bool loopsCrossProperly(const std::vector<std::vector<PntPtr>>& loops)
{
    return anyPairCrosses(edgesOf(loops));
}
