#ifndef MODELFIXTURE_H
#define MODELFIXTURE_H

// A model as the main window holds it, with a messenger in place of the
// window and the two meshing parameter holders, and the model's commands as
// a test gives them: each runs the command and then expects the model to be
// sound, and every mesh a generator made to be sound too.

#include "model/appmodel.h"
#include "model/meshpatch.h"
#include "model/meshsegment.h"
#include "support/meshinvariants.h"
#include "support/modelbuilder.h"
#include "support/recordingmessenger.h"
#include "support/soundmodel.h"

#include <gtest/gtest.h>

#include <vector>

class ModelFixture : public ::testing::Test {
  public:
    // Inserts the curve, which must not cross itself, and returns its segment.
    SegmentPtr addCurve(const CurvePtr& curve)
    {
        insertCurve(curve, model.getCurrTol());
        return model.getSegments().back();
    }

    bool insertCurve(const CurvePtr& curve, double tol)
    {
        const bool inserted = model.insertCurve(curve, tol);
        expectSound();
        return inserted;
    }

    void intersect()
    {
        model.intersectSelectedSegments();
        expectSound();
    }

    void join()
    {
        model.joinSelectedSegments();
        expectSound();
    }

    void createPatch()
    {
        model.createPatch();
        expectSound();
    }

    void deleteSelectedSegments()
    {
        model.delSelectSegments();
        expectSound();
    }

    void deleteSelectedPatches()
    {
        model.delSelectPatches();
        expectSound();
    }

    void reshapeCurve(const CurvePtr& curve, double tol)
    {
        model.reshapeCurve(curve, tol);
        expectSound();
    }

    // Selects the segments and subdivides them, ratio 1.0 unless given.
    void subdivide(const std::vector<SegmentPtr>& segments, int n, double ratio = 1.0)
    {
        for (const SegmentPtr& segment : segments)
            segment->setSelected(true);
        meshSegment.setNumberOfSubdivisions(n);
        meshSegment.setSubdivisionRatio(ratio);
        model.applySdvToSelectedSegments();
        expectSound();
    }

    // Selects the patches and meshes them with the generator of the code.
    void mesh(const std::vector<PatchPtr>& patches, int code, const MeshSettings& settings = {})
    {
        for (const PatchPtr& patch : patches)
            patch->setSelected(true);
        meshPatch.setMeshGenerator(code, settings);
        model.applyMeshToSelectedPatches();
        expectSound();
    }

    // The model invariants, and every mesh that a generator made covers its
    // patch soundly (a test may give a patch a mesh of its own, by hand).
    void expectSound() const
    {
        EXPECT_TRUE(isSoundModel(model));
        for (const PatchPtr& patch : model.getPatches()) {
            if (patch->getMeshGenerator() != 0 && !patch->getMesh().elements.empty()) {
                EXPECT_TRUE(isSoundMesh(*patch));
            }
        }
    }

    RecordingMessenger messenger;
    MeshSegment meshSegment;
    MeshPatch meshPatch;
    AppModel model{&messenger, &meshSegment, &meshPatch};
};

#endif
