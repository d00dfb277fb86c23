#include "compgeom/tesselation.h"

#include "compgeom/boxgrid.h"
#include "compgeom/compgeom.h"
#include "compgeom/loopnesting.h"

#include <algorithm>
#include <numeric>

namespace {

int signOf(const Pnt2D& a, const Pnt2D& b, const Pnt2D& c)
{
    const double det = CompGeom::valOrient2d(a, b, c);
    return (det > 0.0) - (det < 0.0);
}

// p, known to lie on the line ab, lies on the closed segment ab.
bool isWithin(const Pnt2D& a, const Pnt2D& b, const Pnt2D& p)
{
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Whether the closed segments ab and cd have a point in common.
bool segmentsMeet(const Pnt2D& a, const Pnt2D& b, const Pnt2D& c, const Pnt2D& d)
{
    const int abc = signOf(a, b, c);
    const int abd = signOf(a, b, d);
    if (abc == abd && abc != 0) {
        // c and d on one side of ab: only a or b lying on cd is left to ask.
        return (isWithin(c, d, a) && signOf(c, d, a) == 0) ||
               (isWithin(c, d, b) && signOf(c, d, b) == 0);
    }
    const int cda = signOf(c, d, a);
    const int cdb = signOf(c, d, b);
    if (abc != abd && cda != cdb) {
        return true;
    }
    return (abc == 0 && isWithin(a, b, c)) || (abd == 0 && isWithin(a, b, d)) ||
           (cda == 0 && isWithin(c, d, a)) || (cdb == 0 && isWithin(c, d, b));
}

// Two edges that follow each other at s, coming from a and going to c, fold
// back over each other when they run on one line in the same direction from s.
bool foldsBack(const Pnt2D& a, const Pnt2D& s, const Pnt2D& c)
{
    return signOf(a, s, c) == 0 && Pnt2D::dotprod(a - s, c - s) > 0.0;
}

std::vector<BoundBox> pointBoxes(const std::vector<Pnt2D>& points)
{
    std::vector<BoundBox> boxes;
    boxes.reserve(points.size());
    for (const Pnt2D& p : points) {
        boxes.push_back({p.x, p.x, p.y, p.y});
    }
    return boxes;
}

// Whether the bounding boxes of the segments ab and cd meet.
bool boxesMeet(const Pnt2D& a, const Pnt2D& b, const Pnt2D& c, const Pnt2D& d)
{
    return std::max(a.x, b.x) >= std::min(c.x, d.x) && std::max(c.x, d.x) >= std::min(a.x, b.x) &&
           std::max(a.y, b.y) >= std::min(c.y, d.y) && std::max(c.y, d.y) >= std::min(a.y, b.y);
}

// True when no two edges of the polygon have a point in common other than the
// vertex two consecutive edges share, no edge has zero length and every
// coordinate is finite. Each edge is filed in the grid cells it crosses, so
// two edges with a point in common share a cell, and each edge is tested
// against the later edges of its cells, once each.
bool isSimplePolygon(const std::vector<PntPtr>& polygon)
{
    const int n = static_cast<int>(polygon.size());
    // The vertices with the first one again at the end, so that edge k runs
    // from at(k) to at(k + 1).
    std::vector<Pnt2D> vertices;
    vertices.reserve(polygon.size() + 1);
    for (const PntPtr& p : polygon) {
        vertices.push_back(*p);
    }
    vertices.push_back(*polygon[0]);
    const auto at = [&](int k) -> const Pnt2D& { return vertices[k]; };
    for (int k = 0; k < n; ++k) {
        if (!isFinite(at(k)) || at(k) == at(k + 1)) {
            return false;
        }
    }
    const GridLayout layout(pointBoxes(vertices));
    const auto meet = [&](int k, int m) {
        if (!boxesMeet(at(k), at(k + 1), at(m), at(m + 1))) {
            return false;
        }
        if (m == k + 1) {
            return foldsBack(at(k), at(m), at(m + 1));
        }
        if (k == 0 && m == n - 1) {
            return foldsBack(at(m), at(n), at(1));
        }
        return segmentsMeet(at(k), at(k + 1), at(m), at(m + 1));
    };
    const auto edgeEnds = [&](int k, Pnt2D ends[2]) {
        ends[0] = at(k);
        ends[1] = at(k + 1);
        return true;
    };
    return !anyEdgesInACellMeet(layout, n, edgeEnds, meet);
}

// The vertices an ear candidate of a simple polygon must be tested against.
// Only a vertex that does not turn strictly left can lie in a candidate:
// were another vertex in the candidate's closed triangle, the one nearest its
// ear vertex would see the inside of the polygon over a straight angle or
// more. Cutting an ear from a simple polygon leaves a simple polygon and only
// narrows the corners at the ear's two neighbours. So the candidates are the
// vertices that did not turn strictly left at the start, less those cut off
// and those that have come to turn strictly left since, which keep doing so.
class ReflexVertexGrid {
  public:
    explicit ReflexVertexGrid(const std::vector<PntPtr>& polygon)
        : reflex(reflexVertices(polygon)), points(coordinatesOf(reflex, polygon)),
          layout(pointBoxes(points), 1.0),
          lists(layout.getCellCount(), static_cast<int>(reflex.size()),
                [&](int id, auto&& file) { file(cellOf(id)); }),
          idOf(polygon.size(), -1)
    {
        for (int id = 0; id < static_cast<int>(reflex.size()); ++id) {
            idOf[reflex[id]] = id;
        }
    }

    // The same answer as Tesselation::ear_Q for a simple polygon, as long as
    // every ear cut off is told to cut.
    bool isEar(int i, int j, int k, const std::vector<PntPtr>& polygon,
               const std::vector<bool>& /*isPolyPt*/) const
    {
        const std::array<Pnt2D, 3> t = {*polygon[i], *polygon[j], *polygon[k]};
        if (Tesselation::cw(t[0], t[1], t[2])) {
            return false;
        }
        // A vertex outside the triangle's bounding box is not in it: that
        // cheap test goes first.
        const std::pair<double, double> xSpan = std::minmax({t[0].x, t[1].x, t[2].x});
        const std::pair<double, double> ySpan = std::minmax({t[0].y, t[1].y, t[2].y});
        return layout.forEachCellNear(t.data(), 3, [&](int cell) {
            bool blocked = false;
            lists.forEachInCell(cell, [&](int id) {
                const Pnt2D& p = points[id];
                blocked =
                    blocked || (xSpan.first <= p.x && p.x <= xSpan.second && ySpan.first <= p.y &&
                                p.y <= ySpan.second && p != t[0] && p != t[1] && p != t[2] &&
                                Tesselation::point_in_triangle(p, t));
            });
            return !blocked;
        });
    }

    // Ear j was cut off between i and k, which are now neighbours.
    void cut(int i, int j, int k, const std::vector<PntPtr>& polygon, const std::vector<int>& left,
             const std::vector<int>& right)
    {
        drop(j);
        if (!Tesselation::cw(*polygon[left[i]], *polygon[i], *polygon[k])) {
            drop(i);
        }
        if (!Tesselation::cw(*polygon[i], *polygon[k], *polygon[right[k]])) {
            drop(k);
        }
    }

  private:
    int cellOf(int id) const
    {
        return layout.cellAt(layout.rowOf(points[id].y), layout.columnOf(points[id].x));
    }

    void drop(int vertex)
    {
        const int id = idOf[vertex];
        if (id >= 0) {
            lists.remove(cellOf(id), id);
            idOf[vertex] = -1;
        }
    }

    static std::vector<int> reflexVertices(const std::vector<PntPtr>& polygon)
    {
        const int n = static_cast<int>(polygon.size());
        std::vector<int> found;
        for (int k = 0; k < n; ++k) {
            if (Tesselation::cw(*polygon[(k - 1 + n) % n], *polygon[k], *polygon[(k + 1) % n])) {
                found.push_back(k);
            }
        }
        return found;
    }

    static std::vector<Pnt2D> coordinatesOf(const std::vector<int>& vertices,
                                            const std::vector<PntPtr>& polygon)
    {
        std::vector<Pnt2D> coordinates;
        coordinates.reserve(vertices.size());
        for (int m : vertices) {
            coordinates.push_back(*polygon[m]);
        }
        return coordinates;
    }

    std::vector<int> reflex;   // the candidate vertices at the start
    std::vector<Pnt2D> points; // their coordinates
    GridLayout layout;
    CellLists lists;       // of the candidates left
    std::vector<int> idOf; // per vertex, its place in reflex while a candidate, else -1
};

// The plain ear test over every remaining vertex.
struct AllVertices {
    static bool isEar(int i, int j, int k, const std::vector<PntPtr>& polygon,
                      const std::vector<bool>& isPolyPt)
    {
        return Tesselation::ear_Q(i, j, k, polygon, isPolyPt);
    }
    static void cut(int, int, int, const std::vector<PntPtr>&, const std::vector<int>&,
                    const std::vector<int>&)
    {
    }
};

// Ear clipping over a doubly linked ring of vertex indices, asking ears.isEar
// whether the corner at the middle index is an ear and telling ears.cut
// about each ear cut off.
template <typename Ears>
std::vector<TriangleIndices> clipEars(const std::vector<PntPtr>& polygon, Ears& ears)
{
    const int pn = static_cast<int>(polygon.size());
    std::vector<int> left(pn);
    std::vector<int> right(pn);
    std::vector<bool> isPolyPt(pn, true);
    for (int k = 0; k < pn; ++k) {
        left[k] = (k - 1 + pn) % pn;
        right[k] = (k + 1) % pn;
    }

    std::vector<TriangleIndices> triangles;
    triangles.reserve(std::max(pn - 2, 0));
    int i = pn - 1;
    int currSize = pn;
    int loopCount = 0;
    while (static_cast<int>(triangles.size()) < pn - 2) {
        i = right[i];
        if (ears.isEar(left[i], i, right[i], polygon, isPolyPt)) {
            triangles.push_back({left[i], i, right[i]});
            isPolyPt[i] = false;
            left[right[i]] = left[i];
            right[left[i]] = right[i];
            --currSize;
            loopCount = 0;
            ears.cut(left[i], i, right[i], polygon, left, right);
        } else {
            ++loopCount;
        }
        // A full turn around the remaining polygon without an ear: give up.
        if (loopCount >= currSize) {
            return {};
        }
    }
    return triangles;
}

// The region's loops as one loop: the points of all loops in one list (the
// outer one's, then each hole's), and the loop made so far as indices into
// it. Holes are spliced in by bridges, whose two ends then appear twice.
class BridgedLoop {
  public:
    BridgedLoop(const std::vector<PntPtr>& outer, const std::vector<std::vector<PntPtr>>& holes)
        : points(outer), ring(outer.size())
    {
        std::iota(ring.begin(), ring.end(), 0);
        for (const std::vector<PntPtr>& hole : holes) {
            pending.push_back({static_cast<int>(points.size()), static_cast<int>(hole.size())});
            points.insert(points.end(), hole.begin(), hole.end());
        }
        // The rightmost hole first: nothing of the holes still apart lies
        // right of its rightmost vertex, so the ray from there to the right
        // meets the loop made so far, and some vertex of it sees that vertex.
        std::sort(pending.begin(), pending.end(), [this](const Hole& a, const Hole& b) {
            return at(rightmost(a)).x > at(rightmost(b)).x;
        });
    }

    // False when a hole finds no vertex to bridge to.
    bool spliceHoles()
    {
        while (!pending.empty()) {
            // The hole's own edges, still pending, may stand in its way too.
            const Hole hole = pending.front();
            const int m = rightmost(hole);
            const int k = bridgeEnd(m);
            if (k < 0)
                return false;
            pending.erase(pending.begin());
            std::vector<int> detour;
            for (int i = 0; i <= hole.count; ++i)
                detour.push_back(hole.first + (m - hole.first + i) % hole.count);
            detour.push_back(ring[static_cast<std::size_t>(k)]);
            ring.insert(ring.begin() + k + 1, detour.begin(), detour.end());
        }
        return true;
    }

    const std::vector<PntPtr>& getPoints() const { return points; }
    const std::vector<int>& getRing() const { return ring; }

  private:
    struct Hole {
        int first;
        int count;
    };

    const Pnt2D& at(int index) const { return *points[static_cast<std::size_t>(index)]; }
    const Pnt2D& atRing(std::size_t k) const { return at(ring[k % ring.size()]); }

    int rightmost(const Hole& hole) const
    {
        int best = hole.first;
        for (int i = hole.first + 1; i < hole.first + hole.count; ++i)
            if (at(i).x > at(best).x)
                best = i;
        return best;
    }

    // The place in the ring of the nearest vertex that sees point m: the
    // bridge between them meets no edge, of the ring or of the holes still
    // apart, but at its own ends, and enters the region's side at the
    // vertex (which tells apart the copies of a vertex that bridges made).
    int bridgeEnd(int m) const
    {
        const Pnt2D& pm = at(m);
        std::vector<std::size_t> order(ring.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return Pnt2D::sizesquare(atRing(a) - pm) < Pnt2D::sizesquare(atRing(b) - pm);
        });
        for (std::size_t k : order)
            if (opensInto(k, pm) && isClear(pm, atRing(k)))
                return static_cast<int>(k);
        return -1;
    }

    // Whether p lies strictly inside the corner of the ring at place k, on
    // the region's side (left of the counter-clockwise ring).
    bool opensInto(std::size_t k, const Pnt2D& p) const
    {
        const Pnt2D& prev = atRing(k + ring.size() - 1);
        const Pnt2D& v = atRing(k);
        const Pnt2D& next = atRing(k + 1);
        const bool afterIn = CompGeom::isLeftSide(prev, v, p);
        const bool beforeOut = CompGeom::isLeftSide(v, next, p);
        return CompGeom::isLeftSide(prev, v, next) ? afterIn && beforeOut : afterIn || beforeOut;
    }

    bool isClear(const Pnt2D& m, const Pnt2D& p) const
    {
        for (std::size_t k = 0; k < ring.size(); ++k)
            if (blocks(atRing(k), atRing(k + 1), m, p))
                return false;
        for (const Hole& hole : pending)
            for (int i = 0; i < hole.count; ++i)
                if (blocks(at(hole.first + i), at(hole.first + (i + 1) % hole.count), m, p))
                    return false;
        return true;
    }

    // Whether the edge uv meets the bridge mp anywhere but at an end they
    // share: beside a shared end, only a stretch along the bridge's line, on
    // the bridge's side of that end, is in common.
    static bool blocks(const Pnt2D& u, const Pnt2D& v, const Pnt2D& m, const Pnt2D& p)
    {
        const bool uShared = u == m || u == p;
        const bool vShared = v == m || v == p;
        if (uShared && vShared)
            return u != v;
        if (!uShared && !vShared)
            return LoopNesting::segmentsMeet(u, v, m, p);
        const Pnt2D& shared = uShared ? u : v;
        const Pnt2D& free = uShared ? v : u;
        const Pnt2D& far = shared == m ? p : m;
        return CompGeom::areCollinear(m, p, free) &&
               Pnt2D::dotprod(free - shared, far - shared) > 0.0;
    }

    std::vector<PntPtr> points;
    std::vector<int> ring;
    std::vector<Hole> pending;
};

} // namespace

std::vector<TriangleIndices> Tesselation::tessellate(const std::vector<PntPtr>& polygon)
{
    if (polygon.size() < 3 || !isSimplePolygon(polygon)) {
        return tessellateAllVertices(polygon);
    }
    ReflexVertexGrid reflexVertices(polygon);
    return clipEars(polygon, reflexVertices);
}

std::vector<TriangleIndices>
Tesselation::tessellateWithHoles(const std::vector<PntPtr>& outer,
                                 const std::vector<std::vector<PntPtr>>& holes)
{
    if (holes.empty())
        return tessellate(outer);
    BridgedLoop bridged(outer, holes);
    if (!bridged.spliceHoles())
        return {};
    const std::vector<int>& ring = bridged.getRing();
    std::vector<PntPtr> loop;
    loop.reserve(ring.size());
    for (int index : ring)
        loop.push_back(bridged.getPoints()[static_cast<std::size_t>(index)]);
    // The loop passes the bridges' ends twice, so it is no simple polygon:
    // every remaining vertex is asked about each ear.
    std::vector<TriangleIndices> triangles = tessellateAllVertices(loop);
    for (TriangleIndices& triangle : triangles)
        for (int& corner : triangle)
            corner = ring[static_cast<std::size_t>(corner)];
    return triangles;
}

std::vector<TriangleIndices> Tesselation::tessellateAllVertices(const std::vector<PntPtr>& polygon)
{
    AllVertices allVertices;
    return clipEars(polygon, allVertices);
}

bool Tesselation::ear_Q(int i, int j, int k, const std::vector<PntPtr>& polygon,
                        const std::vector<bool>& isPolyPt)
{
    const std::array<Pnt2D, 3> t = {*polygon[i], *polygon[j], *polygon[k]};
    if (cw(t[0], t[1], t[2])) {
        return false;
    }
    for (size_t m = 0; m < polygon.size(); ++m) {
        const Pnt2D& p = *polygon[m];
        if (!isPolyPt[m] || p == t[0] || p == t[1] || p == t[2]) {
            continue;
        }
        if (point_in_triangle(p, t)) {
            return false;
        }
    }
    return true;
}

bool Tesselation::cw(const Pnt2D& a, const Pnt2D& b, const Pnt2D& c)
{
    return !CompGeom::isLeftSide(a, b, c);
}

bool Tesselation::point_in_triangle(const Pnt2D& p, const std::array<Pnt2D, 3>& triangle)
{
    const Pnt2D& t0 = triangle[0];
    const Pnt2D& t1 = triangle[1];
    const Pnt2D& t2 = triangle[2];
    return !(CompGeom::isRightSide(t0, t1, p) || CompGeom::isRightSide(t1, t2, p) ||
             CompGeom::isRightSide(t2, t0, p));
}
