#ifndef SMALLDRAWING_H
#define SMALLDRAWING_H

// A small model that shows every layer of the picture: the square [0, 2]²
// with its sides halved and meshed by bilinear mapping into four quads, the
// selected triangle (3, 0), (5, 0), (4, 2) beside it, and the selected line
// from (0, 3) to (5, 3) above both; everything else is unselected.

#include "mesh/meshgenerator.h"
#include "model/appview.h"
#include "support/modelfixture.h"

class SmallDrawing : public ModelFixture {
  protected:
    void SetUp() override
    {
        const std::vector<SegmentPtr> squareSides = {
            addCurve(makeLine(0, 0, 2, 0)), addCurve(makeLine(2, 0, 2, 2)),
            addCurve(makeLine(2, 2, 0, 2)), addCurve(makeLine(0, 2, 0, 0))};
        subdivide(squareSides, 2);
        for (const SegmentPtr& side : squareSides)
            side->setSelected(true);
        createPatch();
        square = model.getPatches().back();
        mesh({square}, MeshGenerator::TRANSFIN_BILINEAR);
        square->setSelected(false);

        for (const SegmentPtr& side :
             {addCurve(makeLine(3, 0, 5, 0)), addCurve(makeLine(5, 0, 4, 2)),
              addCurve(makeLine(4, 2, 3, 0))})
            side->setSelected(true);
        createPatch();
        triangle = model.getPatches().back();
        triangle->setSelected(true);

        line = addCurve(makeLine(0, 3, 5, 3));
        line->setSelected(true);
    }

    PatchPtr square;
    PatchPtr triangle;
    SegmentPtr line;
    AppView view{&model, nullptr};
};

#endif
