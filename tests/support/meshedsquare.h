#ifndef MESHEDSQUARE_H
#define MESHEDSQUARE_H

// A large mesh for tests that must hold one: a square region whose four sides
// are divided in `parts` and meshed by bilinear mapping into parts x parts
// quadrilaterals, put in a model beside what it holds.

#include "model/appmodel.h"
#include "model/meshpatch.h"
#include "model/meshsegment.h"
#include "mesh/meshgenerator.h"
#include "support/builders.h"
#include "support/modelbuilder.h"

#include <gtest/gtest.h>

#include <vector>

inline void addMeshedSquare(AppModel& target, double x0, double y0, double side, int parts)
{
    MeshSegment meshSegment;
    MeshPatch meshPatch;
    AppModel maker(nullptr, &meshSegment, &meshPatch);
    meshSegment.setNumberOfSubdivisions(parts);
    meshPatch.setMeshGenerator(MeshGenerator::TRANSFIN_BILINEAR);
    const double x1 = x0 + side;
    const double y1 = y0 + side;
    addCurve(maker, makeLine(x0, y0, x1, y0));
    addCurve(maker, makeLine(x1, y0, x1, y1));
    addCurve(maker, makeLine(x1, y1, x0, y1));
    addCurve(maker, makeLine(x0, y1, x0, y0));
    maker.selectAll();
    maker.applySdvToSelectedSegments();
    maker.selectAll();
    maker.createPatch();
    maker.selectAll();
    maker.applyMeshToSelectedPatches();
    maker.deselectSegmentsBut(nullptr);
    maker.deselectPatchesBut(nullptr);
    ASSERT_EQ(maker.getPatches().size(), 1u);
    ASSERT_EQ(maker.getPatches()[0]->getMesh().elements.size(),
              static_cast<std::size_t>(parts) * parts);
    std::vector<SegmentPtr> segments = target.getSegments();
    std::vector<PatchPtr> patches = target.getPatches();
    segments.insert(segments.end(), maker.getSegments().begin(), maker.getSegments().end());
    patches.insert(patches.end(), maker.getPatches().begin(), maker.getPatches().end());
    target.replaceContent(std::move(segments), std::move(patches));
}

#endif
