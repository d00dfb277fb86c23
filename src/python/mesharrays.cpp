/*
 * Builds the flat solver tables from the conforming mesh that ConformingMesh::build makes of the
 * model. meshArraysOf first copies the node coordinates as interleaved x, y pairs, then addRegions
 * and addCurves append element tables, each element tagged with its region's patch index or its
 * curve's segment index. A GroupCollector, made once per dimension, files each region or curve
 * index under the group its tag names, with groups in the mesh's order. A failed build gives
 * status false with the build's message and empty tables.
 */
#include "python/mesharrays.h"

#include "io/conformingmesh.h"

#include <map>

namespace {

using Groups = std::vector<std::pair<std::string, std::vector<std::int64_t>>>;

// The entities of each group, the groups in the mesh's order.
class GroupCollector {
  public:
    // Only groups of the given dimension get a slot, and placeOfTag remembers each tag's slot, so
    // the groups keep the mesh's order whatever their tags are.
    GroupCollector(const ConformingMesh& mesh, int dim)
    {
        for (const ConformingMesh::Group& group : mesh.getGroups())
            if (group.dim == dim) {
                placeOfTag[group.tag] = groups.size();
                groups.push_back({group.name, {}});
            }
    }

    // at() throws std::out_of_range for a tag that has no group of this dimension, rather than
    // creating an unnamed group.
    void add(int tag, int entity) { groups[placeOfTag.at(tag)].second.push_back(entity); }

    // Moves the groups out, so call it once, after the last add.
    Groups take() { return std::move(groups); }

  private:
    std::map<int, std::size_t> placeOfTag;
    Groups groups;
};

void addElement(const MeshElement& element, std::vector<std::int64_t>& nodes)
{
    nodes.insert(nodes.end(), element.begin(), element.end());
}

void addRegions(const ConformingMesh& mesh, MeshArrays& arrays)
{
    GroupCollector groups(mesh, 2);
    for (const ConformingMesh::Region& region : mesh.getRegions()) {
        for (const MeshElement& element : region.elements) {
            // Three nodes make a triangle; every other element size is filed as a quadrilateral.
            const bool triangle = element.size() == 3;
            addElement(element, triangle ? arrays.triangles : arrays.quadrilaterals);
            (triangle ? arrays.triangleRegions : arrays.quadrilateralRegions)
                .push_back(region.patch);
        }
        // Once per region, not per element, so the group lists the region's index once, however
        // many elements it has.
        groups.add(region.group, region.patch);
    }
    arrays.regionGroups = groups.take();
}

void addCurves(const ConformingMesh& mesh, MeshArrays& arrays)
{
    GroupCollector groups(mesh, 1);
    for (const ConformingMesh::BoundaryCurve& curve : mesh.getCurves()) {
        for (const MeshElement& edge : ConformingMesh::lineElements(curve)) {
            addElement(edge, arrays.lines);
            arrays.lineCurves.push_back(curve.segment);
        }
        groups.add(curve.group, curve.segment);
    }
    arrays.curveGroups = groups.take();
}

} // namespace

MeshArraysBuilding meshArraysOf(const AppModel& model)
{
    const ConformingMesh::Building built = ConformingMesh::build(model);
    if (!built.status)
        return {false, built.message, {}};
    MeshArraysBuilding result{true, "", {}};
    for (const Pnt2D& node : built.mesh.getNodes()) {
        result.arrays.nodes.push_back(node.x);
        result.arrays.nodes.push_back(node.y);
    }
    addRegions(built.mesh, result.arrays);
    addCurves(built.mesh, result.arrays);
    return result;
}
