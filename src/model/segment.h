#ifndef SEGMENT_H
#define SEGMENT_H

#include "compgeom/boundbox.h"
#include "compgeom/pnt2d.h"
#include "curves/curve.h"
#include "model/changestamp.h"
#include "model/selectable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Segment;
using SegmentPtr = std::shared_ptr<Segment>;

// A model entity that holds one curve together with its equivalent polyline,
// a selection flag and its subdivision points. The polyline is what the
// segment shows, picks, bounds and intersects; the curve is what it evaluates,
// measures, splits and joins. The polyline's entries are the point objects the
// curve handed out, so moving one in place may move the curve itself.
class Segment : public Selectable {
  public:
    // The closest point on the segment's curve and its distance.
    struct ClosestPoint {
        bool status = false;
        double x = 0.0;
        double y = 0.0;
        double distance = 0.0;
    };

    explicit Segment(CurvePtr curve);

    // Takes the curve's equivalent polyline anew, after the curve changed shape.
    void resetEquivPolyline();

    const CurvePtr& getCurve() const { return curve; }
    const std::vector<PntPtr>& getPolylinePts() const { return polyline; }

    // The curve's own start and end point objects.
    PntPtr getPntInit() const;
    PntPtr getPntEnd() const;

    double length() const;
    // A new point of the curve at parameter t in [0, 1].
    PntPtr evalPoint(double t) const;

    // A segment with k interior subdivision points is divided into k + 1
    // parts; without subdivision the count is 1.
    int getNumberSdv() const;
    void setSdvPoints(std::vector<PntPtr> points);
    void delSdvPoints();
    std::vector<PntPtr> getSdvPoints() const;

    // Status false when the curve finds no closest point or finds it at a
    // parameter outside [0, 1].
    ClosestPoint closestPoint(double x, double y) const;

    bool canReshape() const { return true; }

    // The name the user gave the segment (EntityName's rule); empty for none.
    const std::string& getName() const { return name; }
    void setName(std::string newName)
    {
        name = std::move(newName);
        changeStamp.renew();
    }

    // Renewed by every change of the curve's shape, polyline, subdivision or
    // name that goes through the segment.
    std::uint64_t getChangeStamp() const { return changeStamp.get(); }
    // Renewed by the changes of the shape, polyline or subdivision, which may
    // move points that the segment's regions hold too.
    std::uint64_t getShapeStamp() const { return shapeStamp.get(); }

    // The extent of the polyline points.
    BoundBox getBoundBox() const;

    // Cuts the segment at the points `pts`, given in order of increasing curve
    // parameter, with one parameter estimate per point in `params`. Returns
    // pts.size() + 1 pieces in order along the curve; an entry is null where a
    // cut leaves no piece: a cut at the curve's start or end, or at the very
    // place of the cut before it (a piece of no extent). The pieces' own
    // end points are moved in place onto the cut points, and each piece adapts
    // its shape and its polyline to them. Each piece keeps the segment's name.
    // This segment is changed only through
    // shared points; the caller discards it.
    // The cuts are made in one pass along the curve (Curve::splitAtPoints).
    std::vector<SegmentPtr> split(const std::vector<double>& params,
                                  const std::vector<PntPtr>& pts) const;

  private:
    CurvePtr curve;
    std::vector<PntPtr> polyline;
    std::optional<int> nSdv;
    std::vector<PntPtr> sdvPoints;
    std::string name;
    ChangeStamp changeStamp;
    ChangeStamp shapeStamp;

    void shapeChanged();
};

#endif
