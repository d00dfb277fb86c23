/*
 * Implements the region: its loops of segments, the polygons built from them, the triangles that
 * fill it and the boundary views a mesh generator works on. The constructor joins the outer
 * polygon and every hole polygon into fillPts, in hole order. getTriangles indexes into fillPts
 * and caches its result against the points' places. The mesh boundary functions walk the same
 * loops, but use segment end points and subdivision points rather than polylines, each in the
 * direction its orientation flag gives. setMesh and delMesh renew the change stamp.
 */
#include "model/patch.h"

#include "compgeom/compgeom.h"
#include "compgeom/pointchain.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace {

// The loop's mesh boundary: each segment's first point in loop direction,
// then its subdivision points in that direction.
std::vector<PntPtr> meshBoundaryOf(const std::vector<SegmentPtr>& segments,
                                   const std::vector<bool>& orients)
{
    std::vector<PntPtr> bdry;
    for (size_t i = 0; i < segments.size(); ++i) {
        const SegmentPtr& segment = segments[i];
        // A copy, since a reversed segment's points are reversed in place.
        std::vector<PntPtr> sdvPts = segment->getSdvPoints();
        if (orients[i]) {
            // Only the first point in loop direction is taken; the next segment's first point
            // supplies this segment's last one.
            bdry.push_back(segment->getPntInit());
        } else {
            bdry.push_back(segment->getPntEnd());
            std::reverse(sdvPts.begin(), sdvPts.end());
        }
        bdry.insert(bdry.end(), sdvPts.begin(), sdvPts.end());
    }
    return bdry;
}

std::vector<int> sdvCountsOf(const std::vector<SegmentPtr>& segments)
{
    std::vector<int> counts;
    for (const SegmentPtr& segment : segments)
        counts.push_back(segment->getNumberSdv());
    return counts;
}

} // namespace

Patch::Patch(std::vector<PntPtr> pts, std::vector<SegmentPtr> segments, std::vector<bool> orients,
             std::vector<PatchLoop> holes)
    : pts(std::move(pts)), segments(std::move(segments)), segOrients(std::move(orients)),
      holes(std::move(holes))
{
    // Each segment needs exactly one orientation flag; the asserts check this in debug builds
    // only.
    assert(this->segOrients.size() == this->segments.size());
    // The order here (outer points, then each hole's in turn) is the index space of getTriangles.
    fillPts = this->pts;
    for (const PatchLoop& hole : this->holes) {
        assert(hole.orients.size() == hole.segments.size());
        fillPts.insert(fillPts.end(), hole.pts.begin(), hole.pts.end());
    }
}

std::vector<PntPtr> Patch::polygonOfLoop(const std::vector<SegmentPtr>& segments,
                                         const std::vector<bool>& orients)
{
    std::vector<PntPtr> polygon;
    for (size_t i = 0; i < segments.size(); ++i) {
        const std::vector<PntPtr>& polyline = segments[i]->getPolylinePts();
        // The last point in loop direction is dropped because the next polyline starts there. For
        // polylines [A,B,C] and [C,D,A], the polygon is [A,B,C,D]. For a reversed segment, the
        // polyline's first point is the one dropped.
        if (orients[i])
            polygon.insert(polygon.end(), polyline.begin(), polyline.end() - 1);
        else
            polygon.insert(polygon.end(), polyline.rbegin(), polyline.rend() - 1);
    }
    return polygon;
}

std::vector<SegmentPtr> Patch::getAllSegments() const
{
    std::vector<SegmentPtr> all = segments;
    for (const PatchLoop& hole : holes)
        all.insert(all.end(), hole.segments.begin(), hole.segments.end());
    return all;
}

bool Patch::isBoundedBy(const SegmentPtr& segment) const
{
    const auto in = [&segment](const std::vector<SegmentPtr>& loop) {
        // Membership is by pointer identity, not by equal shape.
        return std::find(loop.begin(), loop.end(), segment) != loop.end();
    };
    return in(segments) || std::any_of(holes.begin(), holes.end(),
                                       [&in](const PatchLoop& hole) { return in(hole.segments); });
}

std::vector<PatchLoop> Patch::getLoops() const
{
    std::vector<PatchLoop> loops{{pts, segments, segOrients}};
    loops.insert(loops.end(), holes.begin(), holes.end());
    return loops;
}

BoundBox Patch::getBoundBox() const
{
    // Holes lie inside the outer polygon, so they cannot widen the box.
    return PointChain::boundBox(pts);
}

bool Patch::contains(const Pnt2D& p) const
{
    return CompGeom::isPointInPolygon(pts, p) &&
           std::none_of(holes.begin(), holes.end(), [&p](const PatchLoop& hole) {
               return CompGeom::isPointInPolygon(hole.pts, p);
           });
}

const std::vector<TriangleIndices>& Patch::getTriangles() const
{
    // The points are shared and may have been moved in place since the last
    // call, so their places, not their identities, decide.
    const bool moved =
        !std::equal(fillPts.begin(), fillPts.end(), trianglesCutAt.begin(), trianglesCutAt.end(),
                    [](const PntPtr& p, const Pnt2D& cutAt) { return *p == cutAt; });
    // trianglesCut covers a region with no fill points, where the comparison finds nothing moved.
    if (!trianglesCut || moved) {
        std::vector<std::vector<PntPtr>> holePolygons;
        for (const PatchLoop& hole : holes)
            holePolygons.push_back(hole.pts);
        triangles = Tesselation::tessellateWithHoles(pts, holePolygons);
        trianglesCutAt.clear();
        for (const PntPtr& p : fillPts)
            trianglesCutAt.push_back(*p);
        trianglesCut = true;
    }
    return triangles;
}

MeshLoops Patch::getMeshLoops() const
{
    MeshLoops loops{sdvCountsOf(segments)};
    for (const PatchLoop& hole : holes)
        loops.push_back(sdvCountsOf(hole.segments));
    return loops;
}

std::vector<std::vector<PntPtr>> Patch::getMeshBdryLoops() const
{
    std::vector<std::vector<PntPtr>> loops{meshBoundaryOf(segments, segOrients)};
    for (const PatchLoop& hole : holes)
        loops.push_back(meshBoundaryOf(hole.segments, hole.orients));
    return loops;
}

std::vector<PntPtr> Patch::getMeshBdryPoints() const
{
    std::vector<PntPtr> bdry;
    for (const std::vector<PntPtr>& loop : getMeshBdryLoops())
        bdry.insert(bdry.end(), loop.begin(), loop.end());
    return bdry;
}

// Leaves the generator code and settings as they are; callers set those separately.
void Patch::setMesh(std::vector<PntPtr> points, std::vector<MeshElement> elements)
{
    mesh = {std::move(points), std::move(elements)};
    changeStamp.renew();
}

// Clears the mesh, its generator and its settings together, with a single stamp renewal.
void Patch::delMesh()
{
    mesh = {};
    meshGenerator = 0;
    meshSettings = {};
    changeStamp.renew();
}
