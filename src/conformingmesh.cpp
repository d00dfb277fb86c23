/*
 * Merges the meshes of all meshed patches into one node list. Patches are taken in model order,
 * and each local node is mapped to a global index: it reuses the index of the same point object,
 * or of a boundary node of an earlier region within DIST_TOL found through a cell grid, or else
 * becomes a new node. Elements are rewritten in global indices. Each model segment gets one
 * BoundaryCurve, the first time a patch lists it, built from nodes already in the grid. quality
 * reads the merged nodes afterwards.
 */
#include "conformingmesh.h"

#include "appmodel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

namespace {

using Cell = std::pair<long long, long long>;

// Boundary nodes in cells of side DIST_TOL, so that the nodes closer than
// DIST_TOL to a point are found among the nine cells around it.
class BoundaryNodes {
  public:
    void add(const Pnt2D& p, int id, int region) { cells[cellOf(p)].push_back({id, region, p}); }

    // The first node closer than DIST_TOL to p, skipping those of one region
    // (-1 skips none).
    std::optional<int> near(const Pnt2D& p, int skipRegion) const
    {
        // A node closer than DIST_TOL differs by less than one cell side in each coordinate, so
        // its cell index differs by at most one: p at x = 2.9·DIST_TOL lies in column 2, a node at
        // 3.5·DIST_TOL in column 3.
        const Cell c = cellOf(p);
        for (long long dx = -1; dx <= 1; ++dx) {
            for (long long dy = -1; dy <= 1; ++dy) {
                const auto found = cells.find({c.first + dx, c.second + dy});
                if (found == cells.end())
                    continue;
                // The first match in scan order is returned, not the nearest one.
                for (const Entry& entry : found->second)
                    if (entry.region != skipRegion &&
                        Pnt2D::euclidiandistance(entry.point, p) < AppModel::DIST_TOL)
                        return entry.id;
            }
        }
        return std::nullopt;
    }

  private:
    struct Entry {
        int id;
        // The number of the region whose node this is, compared against skipRegion.
        int region;
        Pnt2D point;
    };

    static Cell cellOf(const Pnt2D& p)
    {
        // floor, unlike a cast, keeps cells of equal width across zero: x = -0.5·DIST_TOL falls in
        // column -1, not 0.
        return {static_cast<long long>(std::floor(p.x / AppModel::DIST_TOL)),
                static_cast<long long>(std::floor(p.y / AppModel::DIST_TOL))};
    }

    std::map<Cell, std::vector<Entry>> cells;
};

// The points of a segment from its start to its end: corners and subdivision points.
std::vector<PntPtr> chainOf(const Segment& segment)
{
    std::vector<PntPtr> chain{segment.getPntInit()};
    const std::vector<PntPtr> sdv = segment.getSdvPoints();
    chain.insert(chain.end(), sdv.begin(), sdv.end());
    chain.push_back(segment.getPntEnd());
    return chain;
}

int indexOf(const std::vector<SegmentPtr>& segments, const SegmentPtr& segment)
{
    // Gives segments.size() when the segment is not in the list.
    return static_cast<int>(std::find(segments.begin(), segments.end(), segment) -
                            segments.begin());
}

// The angle at b between the edges to a and to c, in degrees.
double cornerAngle(const Pnt2D& a, const Pnt2D& b, const Pnt2D& c)
{
    const double ux = a.x - b.x, uy = a.y - b.y;
    const double vx = c.x - b.x, vy = c.y - b.y;
    // atan2 of |cross| and dot gives the unsigned angle in [0, 180]. For a = (1,0), b = (0,0), c =
    // (0,1): cross 1, dot 0, 90 degrees.
    return std::atan2(std::abs(ux * vy - uy * vx), ux * vx + uy * vy) * 180.0 / M_PI;
}

} // namespace

ConformingMesh::ConformingMesh(const AppModel& model)
{
    const std::vector<SegmentPtr>& segments = model.getSegments();
    const std::vector<PatchPtr>& patches = model.getPatches();
    // Keyed by object address, so a point object shared by two patch meshes gets one id without
    // any distance test.
    std::unordered_map<const Pnt2D*, int> idOfObject;
    BoundaryNodes boundary;
    std::set<int> curvesDone;

    for (std::size_t p = 0; p < patches.size(); ++p) {
        const Patch& patch = *patches[p];
        const PatchMesh& mesh = patch.getMesh();
        // A patch without elements gets no region, so region numbers can differ from patch
        // indices; region.patch keeps the index.
        if (mesh.elements.empty())
            continue;
        const int regionNo = static_cast<int>(regions.size());
        // A node counts as boundary only when its coordinates equal those of a boundary point
        // exactly.
        std::set<std::pair<double, double>> onBoundary;
        for (const PntPtr& b : patch.getMeshBdryPoints())
            onBoundary.insert({b->x, b->y});

        std::vector<int> globalOf;
        for (const PntPtr& node : mesh.points) {
            const auto known = idOfObject.find(node.get());
            std::optional<int> id;
            if (known != idOfObject.end())
                id = known->second;
            const bool isBoundary = onBoundary.count({node->x, node->y}) > 0;
            // Nodes of this same region are skipped, so two nodes of one patch closer than
            // DIST_TOL stay apart.
            if (!id && isBoundary)
                id = boundary.near(*node, regionNo);
            if (!id) {
                id = static_cast<int>(nodes.size());
                nodes.push_back(*node);
                // Only boundary nodes enter the grid, so interior nodes are never matched by
                // distance.
                if (isBoundary)
                    boundary.add(*node, *id, regionNo);
            }
            idOfObject.emplace(node.get(), *id);
            globalOf.push_back(*id);
        }

        Region region;
        region.patch = static_cast<int>(p);
        // The patch's own node count, not the number of new global nodes.
        region.nodeCount = static_cast<int>(mesh.points.size());
        for (const MeshElement& element : mesh.elements) {
            MeshElement global;
            for (int local : element)
                global.push_back(globalOf[static_cast<std::size_t>(local)]);
            region.elements.push_back(global);
        }
        for (std::size_t k = 0; k < patch.getSegments().size(); ++k) {
            const SegmentPtr& segment = patch.getSegments()[k];
            const int s = indexOf(segments, segment);
            region.segments.push_back(s);
            region.orientations.push_back(patch.getSegOrients()[k]);
            // A segment shared with an earlier patch keeps the curve built then, in the segment's
            // own direction.
            if (!curvesDone.insert(s).second)
                continue;
            BoundaryCurve curve;
            curve.segment = s;
            std::optional<int> previous;
            for (const PntPtr& point : chainOf(*segment)) {
                // Searches all regions' boundary nodes, including those this patch has just added.
                const std::optional<int> id = boundary.near(*point, -1);
                // A chain point with no node breaks the chain. Two successive points on one node
                // give no edge.
                if (previous && id && *previous != *id)
                    curve.edges.push_back({*previous, *id});
                previous = id;
            }
            curves.push_back(curve);
        }
        regions.push_back(region);
    }
}

ConformingMesh::RegionQuality ConformingMesh::quality(const Region& region) const
{
    // Start values that any element replaces. Without elements they come back unchanged.
    RegionQuality q{180.0, 0.0, HUGE_VAL, -HUGE_VAL};
    for (const MeshElement& element : region.elements) {
        const std::size_t n = element.size();
        double area = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            // Adding n before subtracting keeps the index non-negative at i = 0.
            const Pnt2D& a = nodes[static_cast<std::size_t>(element[(i + n - 1) % n])];
            const Pnt2D& b = nodes[static_cast<std::size_t>(element[i])];
            const Pnt2D& c = nodes[static_cast<std::size_t>(element[(i + 1) % n])];
            const double angle = cornerAngle(a, b, c);
            q.minAngle = std::min(q.minAngle, angle);
            q.maxAngle = std::max(q.maxAngle, angle);
            // Shoelace sum, so the area is signed and positive for counter-clockwise elements. For
            // (0,0), (1,0), (0,1) the terms are 0, 1 and 0, giving 0.5.
            area += b.x * c.y - c.x * b.y;
        }
        q.minArea = std::min(q.minArea, area / 2.0);
        q.maxArea = std::max(q.maxArea, area / 2.0);
    }
    return q;
}
