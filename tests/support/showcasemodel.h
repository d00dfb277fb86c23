#ifndef SHOWCASEMODEL_H
#define SHOWCASEMODEL_H

// A model that holds every kind of thing a model file must keep.

#include "model/appmodel.h"
#include "curves/circle.h"
#include "curves/circlearc.h"
#include "curves/cubicbezier.h"
#include "curves/quadbezier.h"
#include "model/grid.h"
#include "model/meshpatch.h"
#include "model/meshsegment.h"
#include "support/modelbuilder.h"

#include <initializer_list>

class ShowcaseModel {
  public:
    // Two squares side by side that share their middle segment: the left one
    // meshed by bilinear mapping, the right one by Delaunay triangulation.
    // Segments 0 to 6; regions 0 and 1.
    void addTwoSquares()
    {
        addLines({{0, 0, 4, 0}, {4, 0, 4, 4}, {4, 4, 0, 4}, {0, 4, 0, 0}});
        region({0, 1, 2, 3});
        subdivide({0, 1, 2, 3}, 3, 1.0);
        mesh({0}, MeshGenerator::TRANSFIN_BILINEAR);
        addLines({{4, 0, 8, 0}, {8, 0, 8, 4}, {8, 4, 4, 4}});
        region({1, 4, 5, 6});
        subdivide({4, 5, 6}, 3, 1.0);
        mesh({1}, MeshGenerator::DELAUNAY_TRIANGULATION);
    }

    // After addTwoSquares: a trilinear triangle, a Delaunay disc in a subdivided circle,
    // loose curves of the other kinds (a polyline graded, the others not
    // subdivided), a cubic cut by a line (pieces whose polylines no longer
    // start on their curves), numbers that need all their digits, and a
    // grid of its own.
    void addEverythingElse()
    {
        addLines({{10, 0, 14, 0}, {14, 0, 12, 3}, {12, 3, 10, 0}});
        region({7, 8, 9});
        subdivide({7, 8, 9}, 2, 1.0);
        mesh({2}, MeshGenerator::TRANSFIN_TRILINEAR);

        addCurve(model, collectCurve<Circle>({{20, 2}, {22, 2}}));
        region({10});
        subdivide({10}, 8, 1.0);
        mesh({3}, MeshGenerator::DELAUNAY_TRIANGULATION);

        addCurve(model, makePolyline({{0, 10}, {3, 12}, {5, 10}}));
        subdivide({11}, 4, 2.0);
        addCurve(model, collectCurve<QuadBezier>({{6, 10}, {10, 10}, {8, 13}}));
        addCurve(model, collectCurve<CircleArc>({{14, 10}, {16, 10}, {14, 13}}));
        addCurve(model, makeLine(0.1 + 0.2, 1e-7, 123456789.125, -2.5));

        addCurve(model, collectCurve<CubicBezier>({{0, 20}, {9, 20}, {3, 24}, {6, 16}}));
        addCurve(model, makeLine(4.5, 17, 4.5, 23));
        model.setCurrTol(0.05);
        select({15, 16});
        model.intersectSelectedSegments();

        grid.setGridSpace(0.5, 0.25);
        grid.setSnapInfo(true);
    }

    MeshSegment meshSegment;
    MeshPatch meshPatch;
    AppModel model{nullptr, &meshSegment, &meshPatch};
    Grid grid;

    // The steps the models above are built of, segments and regions named by
    // their places in the model's lists.
    struct Ends {
        double x0, y0, x1, y1;
    };

    void addLines(std::initializer_list<Ends> lines)
    {
        for (const Ends& e : lines)
            addCurve(model, makeLine(e.x0, e.y0, e.x1, e.y1));
    }

    void select(std::initializer_list<int> segments)
    {
        for (int i : segments)
            model.getSegments()[static_cast<std::size_t>(i)]->setSelected(true);
    }

    void region(std::initializer_list<int> segments)
    {
        select(segments);
        model.createPatch();
    }

    void subdivide(std::initializer_list<int> segments, int n, double ratio)
    {
        select(segments);
        meshSegment.setNumberOfSubdivisions(n);
        meshSegment.setSubdivisionRatio(ratio);
        model.applySdvToSelectedSegments();
    }

    void mesh(std::initializer_list<int> patches, int generator)
    {
        for (int i : patches)
            model.getPatches()[static_cast<std::size_t>(i)]->setSelected(true);
        meshPatch.setMeshGenerator(generator);
        model.applyMeshToSelectedPatches();
    }
};

#endif
