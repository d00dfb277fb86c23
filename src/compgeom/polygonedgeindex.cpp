#include "compgeom/polygonedgeindex.h"

#include "compgeom/compgeom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Why the bands answer exactly as the plain routines do. bandOf never
// decreases as y grows (each rounding step it takes is monotone), so an edge
// whose height range contains y is filed in y's band, and an edge whose range
// meets [y - tol, y + tol] is filed in one of the bands isPicked scans.
// pickLine turns down at once an edge with both ends below pnt.y - tol or both
// above pnt.y + tol, so isPicked skips no edge that could be picked. The
// crossing rule of isPointInPolygon counts no edge whose ends are both
// strictly above or both strictly below the ray, and every edge missing from
// a band's polygon is such an edge. The reduced polygon joins its vertices
// across each run of missing edges by a chord; the run stays on one side of
// the ray (neighbouring edges share an end), so the chord's ends lie on that
// side and it counts nothing either. The edges kept are the polygon's own
// point objects in the same direction, so each counts as before.

PolygonEdgeIndex::PolygonEdgeIndex(const std::vector<PntPtr>& polygon) : vertices(polygon)
{
    double yHigh = 0.0;
    double sumOfHeights = 0.0;
    if (!polygon.empty()) {
        yLow = polygon[0]->y;
        yHigh = polygon[0]->y;
    }
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        yLow = std::min(yLow, polygon[i]->y);
        yHigh = std::max(yHigh, polygon[i]->y);
        sumOfHeights += std::abs(polygon[(i + 1) % polygon.size()]->y - polygon[i]->y);
    }

    // With bands of this height an edge lies in about 1 + its height /
    // bandHeight bands, so the bands hold about twice as many entries as there
    // are edges, however tall the edges are. A closed polygon climbs its height
    // at least twice, so there are at most half as many bands as edges; the
    // bounds only keep out flat polygons and overflow.
    const double height = yHigh - yLow;
    const double bands = std::floor(polygon.size() * height / sumOfHeights);
    if (bands >= 2.0 && bands <= polygon.size() && height / bands > 0.0) {
        bandCount = static_cast<int>(bands);
        bandHeight = height / bandCount;
    }
    fillBands();
}

bool PolygonEdgeIndex::isPicked(const Pnt2D& pnt, double tol) const
{
    for (int band = bandOf(pnt.y - tol); band <= bandOf(pnt.y + tol); ++band)
        for (int i : bandEdges[band])
            if (CompGeom::pickLine(*vertices[i], *vertices[(i + 1) % vertices.size()], pnt, tol))
                return true;
    return false;
}

bool PolygonEdgeIndex::isInside(const Pnt2D& pnt) const
{
    return CompGeom::isPointInPolygon(bandPolygons[bandOf(pnt.y)], pnt);
}

int PolygonEdgeIndex::bandOf(double y) const
{
    if (bandCount == 1)
        return 0;
    const double band = std::floor((y - yLow) / bandHeight);
    if (!(band > 0.0))
        return 0;
    if (band >= bandCount - 1)
        return bandCount - 1;
    return static_cast<int>(band);
}

void PolygonEdgeIndex::fillBands()
{
    const int n = static_cast<int>(vertices.size());
    bandEdges.assign(bandCount, {});
    for (int i = 0; i < n; ++i) {
        const double yStart = vertices[i]->y;
        const double yEnd = vertices[(i + 1) % n]->y;
        for (int band = bandOf(std::min(yStart, yEnd)); band <= bandOf(std::max(yStart, yEnd));
             ++band)
            bandEdges[band].push_back(i);
    }

    bandPolygons.assign(bandCount, {});
    for (int band = 0; band < bandCount; ++band) {
        std::vector<int> ends;
        for (int i : bandEdges[band]) {
            ends.push_back(i);
            ends.push_back((i + 1) % n);
        }
        std::sort(ends.begin(), ends.end());
        ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
        for (int v : ends)
            bandPolygons[band].push_back(vertices[v]);
    }
}
