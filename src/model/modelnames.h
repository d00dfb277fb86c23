#ifndef MODELNAMES_H
#define MODELNAMES_H

#include "compgeom/pnt2d.h"

#include <string>
#include <vector>

class AppModel;

// A name drawn on the canvas: the text, the world point it belongs to and
// the side of that point on which it stands (a unit vector, the curve's left
// normal); a zero side puts the text's centre on the point.
struct NameLabel {
    std::string text;
    Pnt2D place;
    Pnt2D side;
};

// What the user sees of the names of curves and regions.
class ModelNames {
  public:
    // The selection with its names, e.g. "2 curves: wall", "1 region: plate"
    // or "3 curves: wall, unnamed; 1 region" (the distinct names in list
    // order, "unnamed" for any without one, nothing after the count when none
    // has a name); empty when nothing is selected.
    static std::string describeSelection(const AppModel& model);

    // The name all the selected curves and regions share; empty when they
    // have different names or nothing is selected.
    static std::string commonSelectedName(const AppModel& model);

    // A label per named region, at its centre, and per named curve, beside
    // the middle of its length.
    static std::vector<NameLabel> labels(const AppModel& model);
};

#endif
