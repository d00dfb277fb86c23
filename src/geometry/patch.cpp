/*
 * Holds a region bounded by one loop of segments, each with a flag telling whether the loop runs
 * along it from start to end. It gives the loop's subdivision counts and boundary points for
 * meshing, and stores the mesh points and elements set on it.
 */
#include "geometry/patch.h"

#include <algorithm>
#include <cassert>
#include <utility>

Patch::Patch(std::vector<PntPtr> pts, std::vector<SegmentPtr> segments, std::vector<bool> orients)
    : pts(std::move(pts)), segments(std::move(segments)), segOrients(std::move(orients))
{
    assert(this->segOrients.size() == this->segments.size());
}

BoundBox Patch::getBoundBox() const
{
    return Curve::chainBoundBox(pts);
}

MeshLoops Patch::getMeshLoops() const
{
    std::vector<int> loop;
    for (const SegmentPtr& segment : segments)
        loop.push_back(segment->getNumberSdv());
    return {loop};
}

std::vector<PntPtr> Patch::getMeshBdryPoints() const
{
    std::vector<PntPtr> bdry;
    // Each segment adds its first point in loop direction and its interior subdivision points,
    // never its last, which the next segment adds. A segment with 2 subdivision points adds 3,
    // matching its count in getMeshLoops.
    for (size_t i = 0; i < segments.size(); ++i) {
        const SegmentPtr& segment = segments[i];
        std::vector<PntPtr> sdvPts = segment->getSdvPoints();
        if (segOrients[i]) {
            bdry.push_back(segment->getPntInit());
        } else {
            bdry.push_back(segment->getPntEnd());
            std::reverse(sdvPts.begin(), sdvPts.end());
        }
        bdry.insert(bdry.end(), sdvPts.begin(), sdvPts.end());
    }
    return bdry;
}

void Patch::setMesh(std::vector<PntPtr> points, std::vector<MeshElement> elements)
{
    meshPts = std::move(points);
    meshConn = std::move(elements);
}

void Patch::delMesh()
{
    meshPts.clear();
    meshConn.clear();
    meshGenerator = 0;
}

PatchMesh Patch::getMesh() const
{
    return {meshPts, meshConn};
}
