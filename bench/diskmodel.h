#ifndef DISKMODEL_H
#define DISKMODEL_H

// The large model of the file benchmarks: a circle region of radius 10 whose
// circle is divided into n parts and meshed by the Delaunay generator (2,000
// parts give about 1.14 million triangles), made by the model's own commands.

#include "model/appmodel.h"
#include "curves/circle.h"
#include "mesh/meshgenerator.h"
#include "model/grid.h"
#include "model/meshpatch.h"
#include "model/meshsegment.h"

#include <memory>

class DiskModel {
  public:
    explicit DiskModel(int parts)
    {
        model.insertCurve(std::make_shared<Circle>(std::make_shared<Pnt2D>(0.0, 0.0),
                                                   std::make_shared<Pnt2D>(10.0, 0.0)),
                          0.01);
        model.getSegments().front()->setSelected(true);
        meshSegment.setNumberOfSubdivisions(parts);
        model.applySdvToSelectedSegments();
        model.getSegments().front()->setSelected(true);
        model.createPatch();
        meshPatch.setMeshGenerator(MeshGenerator::DELAUNAY_TRIANGULATION);
        model.getPatches().front()->setSelected(true);
        model.applyMeshToSelectedPatches();
        model.getPatches().front()->setSelected(false);
    }

    std::size_t triangles() const
    {
        return model.getPatches().empty() ? 0
                                          : model.getPatches().front()->getMesh().elements.size();
    }

    MeshSegment meshSegment;
    MeshPatch meshPatch;
    AppModel model{nullptr, &meshSegment, &meshPatch};
    Grid grid;
};

#endif
