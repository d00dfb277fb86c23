#include "model/patch.h"

#include "compgeom/pointchain.h"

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
    return PointChain::boundBox(pts);
}

const std::vector<TriangleIndices>& Patch::getTriangles() const
{
    // The points are shared and may have been moved in place since the last
    // call, so their places, not their identities, decide.
    const bool moved =
        !std::equal(pts.begin(), pts.end(), trianglesCutAt.begin(), trianglesCutAt.end(),
                    [](const PntPtr& p, const Pnt2D& cutAt) { return *p == cutAt; });
    if (!trianglesCut || moved) {
        triangles = Tesselation::tessellate(pts);
        trianglesCutAt.clear();
        for (const PntPtr& p : pts)
            trianglesCutAt.push_back(*p);
        trianglesCut = true;
    }
    return triangles;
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
    mesh = {std::move(points), std::move(elements)};
}

void Patch::delMesh()
{
    mesh = {};
    meshGenerator = 0;
}
