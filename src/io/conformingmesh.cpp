#include "io/conformingmesh.h"

#include "model/appmodel.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace {

// Point objects joined into vertices, by identity alone.
class VertexClasses {
  public:
    void join(const Pnt2D* a, const Pnt2D* b)
    {
        const Pnt2D* rootA = find(a);
        const Pnt2D* rootB = find(b);
        if (rootA != rootB)
            parent[rootA] = rootB;
    }

    const Pnt2D* find(const Pnt2D* p) const
    {
        for (auto up = parent.find(p); up != parent.end(); up = parent.find(p))
            p = up->second;
        return p;
    }

  private:
    std::unordered_map<const Pnt2D*, const Pnt2D*> parent;
};

// The point where the loop enters or leaves its k-th segment.
const Pnt2D* loopStart(const PatchLoop& loop, std::size_t k)
{
    const Segment& segment = *loop.segments[k];
    return (loop.orients[k] ? segment.getPntInit() : segment.getPntEnd()).get();
}

const Pnt2D* loopEnd(const PatchLoop& loop, std::size_t k)
{
    const Segment& segment = *loop.segments[k];
    return (loop.orients[k] ? segment.getPntEnd() : segment.getPntInit()).get();
}

// Every loop of every region, meshed or not, joins the end of each segment
// to the start of the next: a corner that two meshed regions reach only
// through an unmeshed one between them is still one vertex of the model.
VertexClasses verticesOfLoops(const std::vector<PatchPtr>& patches)
{
    VertexClasses vertices;
    for (const PatchPtr& patch : patches) {
        for (const PatchLoop& loop : patch->getLoops()) {
            const std::size_t n = loop.segments.size();
            for (std::size_t k = 0; k < n; ++k)
                vertices.join(loopEnd(loop, k), loopStart(loop, (k + 1) % n));
        }
    }
    return vertices;
}

int indexOf(const std::vector<SegmentPtr>& segments, const SegmentPtr& segment)
{
    return static_cast<int>(std::find(segments.begin(), segments.end(), segment) -
                            segments.begin());
}

// Whether every boundary point object of the patch is a node of its mesh.
bool meshHoldsItsBoundary(const Patch& patch)
{
    std::unordered_set<const Pnt2D*> nodes;
    for (const PntPtr& node : patch.getMesh().points)
        nodes.insert(node.get());
    const std::vector<PntPtr> boundary = patch.getMeshBdryPoints();
    return std::all_of(boundary.begin(), boundary.end(),
                       [&](const PntPtr& p) { return nodes.count(p.get()) > 0; });
}

// The angle at b from the edge to c counter-clockwise round to the edge to a,
// in degrees, in [0, 360); 0 where an edge has no length (atan2 of signed
// zeros would read 0 or 180 by their signs).
double cornerAngle(const Pnt2D& a, const Pnt2D& b, const Pnt2D& c)
{
    const double ux = c.x - b.x, uy = c.y - b.y;
    const double vx = a.x - b.x, vy = a.y - b.y;
    const double cross = ux * vy - uy * vx;
    const double dot = ux * vx + uy * vy;
    if (cross == 0.0 && dot == 0.0)
        return 0.0;
    const double angle = std::atan2(cross, dot) * 180.0 / M_PI;
    return angle < 0.0 ? angle + 360.0 : angle;
}

// The signed area, as a fan of triangles from the first corner, so that the
// products are of differences within the element, not of coordinates.
double signedArea(const std::vector<Pnt2D>& nodes, const MeshElement& element)
{
    const Pnt2D& o = nodes[static_cast<std::size_t>(element[0])];
    double twice = 0.0;
    for (std::size_t i = 1; i + 1 < element.size(); ++i) {
        const Pnt2D& b = nodes[static_cast<std::size_t>(element[i])];
        const Pnt2D& c = nodes[static_cast<std::size_t>(element[i + 1])];
        twice += (b.x - o.x) * (c.y - o.y) - (b.y - o.y) * (c.x - o.x);
    }
    return twice / 2.0;
}

// Gives the entities of one dimension their groups, adding each new group to
// the list.
class GroupNumbering {
  public:
    GroupNumbering(int dim, std::size_t entityCount, const char* unnamedPrefix,
                   std::vector<ConformingMesh::Group>& groups)
        : dim(dim), nextNamedTag(static_cast<int>(entityCount) + 1), unnamedPrefix(unnamedPrefix),
          groups(groups)
    {
    }

    // The tag of the group of the entity at the index with the name.
    int tagOf(const std::string& name, int index)
    {
        if (name.empty()) {
            groups.push_back({dim, index + 1, unnamedPrefix + std::to_string(index + 1)});
            return index + 1;
        }
        const auto [known, added] = namedTags.emplace(name, nextNamedTag);
        if (added) {
            groups.push_back({dim, nextNamedTag, name});
            ++nextNamedTag;
        }
        return known->second;
    }

  private:
    int dim;
    int nextNamedTag;
    std::string unnamedPrefix;
    std::unordered_map<std::string, int> namedTags;
    std::vector<ConformingMesh::Group>& groups;
};

} // namespace

// Builds the mesh in the order of its nodes: corners, curves, region interiors.
class ConformingMeshAssembly {
  public:
    // meshed: the indices of the meshed patches in the model's list.
    ConformingMeshAssembly(const AppModel& model, const std::vector<int>& meshed)
        : model(model), meshed(meshed), vertices(verticesOfLoops(model.getPatches()))
    {
    }

    ConformingMesh assemble()
    {
        listCurves();
        for (ConformingMesh::BoundaryCurve& curve : mesh.curves)
            addCorners(curve);
        mesh.cornerCount = static_cast<int>(mesh.nodes.size());
        for (ConformingMesh::BoundaryCurve& curve : mesh.curves)
            addSubdivisionNodes(curve);
        for (ConformingMesh::Region& region : mesh.regions)
            addElements(region);
        formGroups();
        return std::move(mesh);
    }

  private:
    const Segment& segmentOf(const ConformingMesh::BoundaryCurve& curve) const
    {
        return *model.getSegments()[static_cast<std::size_t>(curve.segment)];
    }

    const Patch& patchOf(const ConformingMesh::Region& region) const
    {
        return *model.getPatches()[static_cast<std::size_t>(region.patch)];
    }

    int newNode(const Pnt2D& p)
    {
        mesh.nodes.push_back(p);
        return static_cast<int>(mesh.nodes.size()) - 1;
    }

    // Each boundary segment of the meshed regions once, in order of first use.
    void listCurves()
    {
        const std::vector<SegmentPtr>& segments = model.getSegments();
        std::unordered_set<int> listed;
        for (int p : meshed) {
            ConformingMesh::Region region;
            region.patch = p;
            const Patch& patch = patchOf(region);
            region.nodeCount = static_cast<int>(patch.getMesh().points.size());
            for (const PatchLoop& loop : patch.getLoops()) {
                region.orientations.insert(region.orientations.end(), loop.orients.begin(),
                                           loop.orients.end());
                for (const SegmentPtr& segment : loop.segments) {
                    const int s = indexOf(segments, segment);
                    region.segments.push_back(s);
                    if (listed.insert(s).second)
                        mesh.curves.push_back({s, {}});
                }
            }
            mesh.regions.push_back(region);
        }
    }

    int cornerNode(const PntPtr& end)
    {
        const auto [known, added] = nodeOfVertex.emplace(vertices.find(end.get()), 0);
        if (added)
            known->second = newNode(*end);
        return known->second;
    }

    void addCorners(ConformingMesh::BoundaryCurve& curve)
    {
        const Segment& segment = segmentOf(curve);
        curve.nodes = {cornerNode(segment.getPntInit()), cornerNode(segment.getPntEnd())};
    }

    // A boundary point is the start of a segment of the loop or one of its
    // subdivision points, and every such segment is a curve with its nodes.
    int boundaryNode(const PntPtr& p) const
    {
        const auto found = nodeOfVertex.find(vertices.find(p.get()));
        assert(found != nodeOfVertex.end());
        return found->second;
    }

    void addSubdivisionNodes(ConformingMesh::BoundaryCurve& curve)
    {
        const int end = curve.nodes.back();
        curve.nodes.pop_back();
        for (const PntPtr& p : segmentOf(curve).getSdvPoints()) {
            const int node = newNode(*p);
            nodeOfVertex.emplace(p.get(), node);
            curve.nodes.push_back(node);
        }
        curve.nodes.push_back(end);
    }

    // A node of the patch's mesh that is one of its boundary point objects is
    // the node of that corner or subdivision point; any other is new.
    void addElements(ConformingMesh::Region& region)
    {
        const Patch& patch = patchOf(region);
        std::unordered_set<const Pnt2D*> boundary;
        for (const PntPtr& p : patch.getMeshBdryPoints())
            boundary.insert(p.get());
        region.firstInterior = static_cast<int>(mesh.nodes.size());
        std::vector<int> globalOf;
        for (const PntPtr& node : patch.getMesh().points)
            globalOf.push_back(boundary.count(node.get()) ? boundaryNode(node) : newNode(*node));
        region.interiorCount = static_cast<int>(mesh.nodes.size()) - region.firstInterior;
        for (const MeshElement& element : patch.getMesh().elements) {
            MeshElement global;
            for (int local : element)
                global.push_back(globalOf[static_cast<std::size_t>(local)]);
            region.elements.push_back(global);
        }
    }

    // The named groups of a dimension are numbered after the model's
    // entities of that dimension.
    void formGroups()
    {
        GroupNumbering curveGroups(1, model.getSegments().size(), "segment_", mesh.groups);
        for (ConformingMesh::BoundaryCurve& curve : mesh.curves)
            curve.group = curveGroups.tagOf(segmentOf(curve).getName(), curve.segment);
        GroupNumbering regionGroups(2, model.getPatches().size(), "region_", mesh.groups);
        for (ConformingMesh::Region& region : mesh.regions)
            region.group = regionGroups.tagOf(patchOf(region).getName(), region.patch);
    }

    const AppModel& model;
    const std::vector<int>& meshed;
    const VertexClasses vertices;
    // The node of each vertex class (by its root) and of each subdivision point.
    std::unordered_map<const Pnt2D*, int> nodeOfVertex;
    ConformingMesh mesh;
};

ConformingMesh::Building ConformingMesh::build(const AppModel& model)
{
    std::vector<int> meshed;
    const std::vector<PatchPtr>& patches = model.getPatches();
    for (std::size_t p = 0; p < patches.size(); ++p) {
        if (patches[p]->getMesh().elements.empty())
            continue;
        if (!meshHoldsItsBoundary(*patches[p]))
            return {false,
                    "The mesh of region " + std::to_string(p + 1) +
                        " does not run through its boundary points; mesh the region again.",
                    {}};
        meshed.push_back(static_cast<int>(p));
    }
    return {true, "", ConformingMeshAssembly(model, meshed).assemble()};
}

std::vector<MeshElement> ConformingMesh::lineElements(const BoundaryCurve& curve)
{
    std::vector<MeshElement> lines;
    for (std::size_t k = 0; k + 1 < curve.nodes.size(); ++k)
        if (curve.nodes[k] != curve.nodes[k + 1])
            lines.push_back({curve.nodes[k], curve.nodes[k + 1]});
    return lines;
}

std::size_t ConformingMesh::elementCount(const Group& group) const
{
    std::size_t count = 0;
    if (group.dim == 1) {
        for (const BoundaryCurve& curve : curves)
            if (curve.group == group.tag)
                count += lineElements(curve).size();
    } else {
        for (const Region& region : regions)
            if (region.group == group.tag)
                count += region.elements.size();
    }
    return count;
}

ConformingMesh::RegionQuality ConformingMesh::quality(const Region& region) const
{
    RegionQuality q{360.0, 0.0, HUGE_VAL, -HUGE_VAL, 0};
    for (const MeshElement& element : region.elements) {
        const std::size_t n = element.size();
        for (std::size_t i = 0; i < n; ++i) {
            const double angle =
                cornerAngle(nodes[static_cast<std::size_t>(element[(i + n - 1) % n])],
                            nodes[static_cast<std::size_t>(element[i])],
                            nodes[static_cast<std::size_t>(element[(i + 1) % n])]);
            q.minAngle = std::min(q.minAngle, angle);
            q.maxAngle = std::max(q.maxAngle, angle);
        }
        const double area = signedArea(nodes, element);
        q.minArea = std::min(q.minArea, area);
        q.maxArea = std::max(q.maxArea, area);
        q.invertedOrDegenerate += area > 0.0 ? 0 : 1;
    }
    return q;
}
