#ifndef CURVE_H
#define CURVE_H

#include "compgeom/boundbox.h"
#include "compgeom/pnt2d.h"

#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Curve;
using CurvePtr = std::shared_ptr<Curve>;

// Kind names of the curves; NONE is the abstract base itself.
enum class CurveType { NONE, LINE, POLYLINE, QUADBEZIER, CUBICBEZIER, CIRCLE, CIRCLEARC };

// The kind name as text, e.g. "LINE".
std::string toString(CurveType type);

// A new point of a curve and the (not normalized) tangent vector there.
struct PointTangent {
    PntPtr point;
    Pnt2D tangent;
};

// The two pieces of a split; either may be null (see Curve::splitRaw).
struct SplitResult {
    CurvePtr left;
    CurvePtr right;
};

// On refusal: status false, no curve and the message to show.
struct JoinResult {
    bool status = false;
    CurvePtr curve;
    std::string message;
};

// The point chains of two curves that meet at a joint, turned so that chain a
// ends at the joint and chain b starts there.
struct JointOrder {
    std::vector<PntPtr> a;
    std::vector<PntPtr> b;
    // Whether a is the first chain given, turned round.
    bool firstTurned = false;
};

// The point may be an own point of the curve: callers only read it.
struct ClosestPointResult {
    bool status = false;
    PntPtr point;
    double distance = 0.0;
    double t = 0.0;
    Pnt2D tangent;
};

// Row-major: mtx[row][column].
using Matrix2x2 = std::array<std::array<double, 2>, 2>;

struct InvertResult {
    bool status = false;
    Matrix2x2 inverse{};
};

struct ParamClosestPtResult {
    bool status = false;
    PntPtr point;
    double t = 0.0;
    Pnt2D tangent;
};

// A closed range of curve parameters.
struct ParamRange {
    double lo = 0.0;
    double hi = 1.0;
};

struct CurvesIntersectionResult {
    bool status = false;
    PntPtr point;
    double tA = 0.0;
    double tB = 0.0;
};

// Abstract base of the six curve kinds. Every complete curve is parametrized
// over [0, 1] from its start point to its end point.
//
// Curves are shared objects: always create them with std::make_shared, since
// splitRaw may hand back the curve itself (shared_from_this).
//
// Own points: getPntInit, getPntEnd and the entries of getCtrlPoints are the
// curve's own point objects; moving one in place moves the curve.
class Curve : public std::enable_shared_from_this<Curve> {
  public:
    static constexpr double PARAM_TOL = 1e-7;
    static constexpr double COORD_TOL = 1e-5;
    static constexpr double MIN_STEP_REDUCT = 0.005;
    static constexpr int MAX_NUM_ITERAT = 100;
    static constexpr std::array<CurveType, 7> curveTypes = {
        CurveType::NONE,        CurveType::LINE,   CurveType::POLYLINE, CurveType::QUADBEZIER,
        CurveType::CUBICBEZIER, CurveType::CIRCLE, CurveType::CIRCLEARC};

    // While one lives, the caller keeps the curve's points where they are, so
    // the curve may keep what it measures between evaluations (a polyline its
    // arc lengths). Scopes may nest.
    class PointsHeldStill {
      public:
        explicit PointsHeldStill(const Curve& crv) : crv(crv) { crv.holdPointsStill(true); }
        ~PointsHeldStill() { crv.holdPointsStill(false); }
        PointsHeldStill(const PointsHeldStill&) = delete;
        PointsHeldStill& operator=(const PointsHeldStill&) = delete;

      private:
        const Curve& crv;
    };

    virtual ~Curve() = default;

    virtual CurveType getType() const;
    virtual bool isUnlimited() const;
    virtual int getNumberOfCtrlPoints() const;
    virtual void addCtrlPoint(double x, double y);
    virtual bool isPossible() const;
    virtual std::vector<PntPtr> getCtrlPoints() const = 0;
    virtual int getNumberOfReshapeCtrlPoints() const;
    virtual std::vector<PntPtr> getReshapeCtrlPoints() const;
    // Moves control point id of a complete curve in place to (x, y) and
    // recomputes the cached polyline; refused when (x, y) lies within tol
    // (distance <= tol) of another control point. Circles and arcs have
    // handles of their own.
    virtual bool setCtrlPoint(int id, double x, double y, double tol);
    // A complete curve is straight when the chord from its first to its last
    // control point meets the square of half side tol around every other
    // control point. Circles and arcs never are.
    virtual bool isStraight(double tol) const;
    virtual bool isClosed() const = 0;
    virtual PntPtr evalPoint(double t) const = 0;
    virtual PointTangent evalPointTangent(double t) const = 0;
    virtual SplitResult splitRaw(double t) = 0;
    // splitRaw, then computeEquivPolyline of each piece returned.
    virtual SplitResult split(double t);
    // Cuts the curve at the points pts, in order along the curve, in one pass
    // from its start to its end; params holds an estimate of each point's
    // parameter on the whole curve. Each cut takes the point closest to its
    // point on what is left of the curve, by closestPointParam from the
    // estimate restated on that rest, and splits the rest there by the end
    // rule of splitRaw. Returns pts.size() + 1 pieces in order along the
    // curve, null where a cut leaves none; the pieces' cached polylines are
    // left to the caller.
    virtual std::vector<CurvePtr> splitAtPoints(const std::vector<double>& params,
                                                const std::vector<PntPtr>& pts);
    virtual JoinResult join(Curve& other, const Pnt2D& pt, double tol) = 0;
    virtual std::vector<PntPtr> getEquivPolyline() const = 0;
    virtual std::vector<PntPtr> getEquivPolylineCollecting(const Pnt2D& pt) const = 0;
    virtual ClosestPointResult closestPoint(double x, double y) const = 0;
    // The direct scheme: (true, P, 0.0, tStart, T) when (x, y) is within
    // COORD_TOL of P = evalPoint(tStart) in each coordinate, otherwise
    // closestPoint(x, y). The Bezier kinds refine from tStart instead.
    virtual ClosestPointResult closestPointParam(double x, double y, double tStart) const;
    virtual BoundBox getBoundBox() const = 0;
    // The coordinates of getPntInit() and getPntEnd().
    virtual double getXinit() const;
    virtual double getYinit() const;
    virtual double getXend() const;
    virtual double getYend() const;
    virtual PntPtr getPntInit() const = 0;
    virtual PntPtr getPntEnd() const = 0;
    virtual double length() const = 0;

    // Recomputes the cached equivalent polyline of the kinds that keep one
    // (QuadBezier, CubicBezier, Circle, CircleArc); the other kinds use their
    // own points and have nothing to recompute.
    virtual void computeEquivPolyline();

    // Takes pts as the cached equivalent polyline, as it was when the model was
    // saved (after in-place moves it may differ from a fresh computation); the
    // kinds without a cache have nothing to take.
    virtual void restoreEquivPolyline(std::vector<PntPtr> pts);
    // Makes the curve consistent again after its own end points were moved in
    // place (onto a cut or onto another curve): the kinds whose shape depends
    // on more than their control points refit it, and the cached polyline is
    // recomputed.
    virtual void adaptToMovedEnds();

    // The curve parameter of the place at this fraction of the length of the
    // equivalent polyline. Every polyline vertex is the point of the curve at
    // a known parameter; between two vertices the parameter is interpolated
    // along the chord. For Line and Polyline it is the fraction itself.
    virtual double polylineParam(double fraction) const;

    // Static numerics shared by the kinds.

    // Fails (status false, zero matrix) when the determinant is exactly 0.
    static InvertResult invert2x2(const Matrix2x2& mtx);

    // Flattening by recursive halving: appends a new copy of the start point of
    // every piece that is straight within tol, in curve order, and returns pts.
    // The caller appends the curve's end point.
    static std::vector<PntPtr>& genEquivPolyline(Curve& crv, std::vector<PntPtr>& pts, double tol);
    // At most this many halvings: 65,536 pieces.
    static constexpr int MAX_FLATTENING_DEPTH = 16;
    // The same flattening, also appending to params the parameter on crv of
    // every point it appends.
    static void genEquivPolyline(Curve& crv, std::vector<PntPtr>& pts, std::vector<double>& params,
                                 double tol);

    // Newton refinement of the parameter of crv's point closest to (x, y). Fails,
    // with the last evaluated point, parameter and tangent, on a zero tangent,
    // after MAX_NUM_ITERAT iterations, or when no shortened step in either
    // direction keeps the parameter in [0, 1].
    static ParamClosestPtResult ParamCurveClosestPt(const Curve& crv, double x, double y,
                                                    double tStart);

    // Refinement of an intersection of two curves (or of one curve with itself)
    // from approximate parameters; the point returned lies on crvA. Succeeds
    // only when the points of both curves agree within COORD_TOL.
    static CurvesIntersectionResult paramCurvesIntersection(const Curve& crvA, const Curve& crvB,
                                                            double tStartA, double tStartB);
    // The same refinement with the parameters kept in the given ranges, so
    // that estimates of neighbouring crossings cannot slide onto one.
    static CurvesIntersectionResult paramCurvesIntersection(const Curve& crvA, const Curve& crvB,
                                                            double tStartA, double tStartB,
                                                            ParamRange rangeA, ParamRange rangeB);

    // The parameter in (t0, t1) at which crv turns back along itself: its
    // tangent at t1 opposes the one at t0, and bisection finds where the
    // tangent's component along the one at t0 changes sign. Nothing when the
    // tangents at t0 and t1 do not oppose each other.
    static std::optional<double> turningParam(const Curve& crv, double t0, double t1);

    // A parameter within PARAM_TOL of 0 or 1 is taken as that end.
    static double snapParamToEnds(double t);

    // Whether p lies within COORD_TOL of (x, y) in each coordinate.
    static bool isWithinCoordTol(const Pnt2D& p, double x, double y);

    // atan2 of (dx, dy) taken into [0, 2*pi), with angles within PARAM_TOL of 0 set to 0.
    static double normalizedAngle(double dx, double dy);

    // The normalized angle of the direction from center to p.
    static double angleAround(const Pnt2D& center, const Pnt2D& p);

    // Counter-clockwise sweep from angle a1 to angle a2, in [0, 2*pi).
    static double ccwSweep(double a1, double a2);

  protected:
    explicit Curve(CurveType type) : type(type) {}

    // Told when a PointsHeldStill scope begins (true) and ends (false).
    virtual void holdPointsStill(bool /*held*/) const {}

    // The chain of the curve that asks to join (first) as a and the chain of
    // the curve it joins (second) as b, turned to face the joint pt: when both
    // end at the joint, the second is turned; otherwise, when the first starts
    // there, the first is turned, and the second too unless it starts there.
    // A point is at the joint when it is closer than tol to pt.
    static JointOrder facingJoint(std::vector<PntPtr> first, std::vector<PntPtr> second,
                                  const Pnt2D& pt, double tol);

    // The number of points handed to a constructor: those before the first null.
    static int countGiven(std::initializer_list<PntPtr> pts);

    // End rule of splitting: (null, this curve) when t <= PARAM_TOL, (this
    // curve, null) when 1 - t <= PARAM_TOL, nothing otherwise.
    std::optional<SplitResult> splitAtEnd(double t);

    // The first nPts of the given points: the control points clicked so far,
    // for the kinds whose clicks come in the order of their control points.
    std::vector<PntPtr> firstClicked(std::vector<PntPtr> pts) const;

    // The estimates of splitAtPoints, each restated on the rest that the cuts
    // before it leave.
    static std::vector<double> restEstimates(const std::vector<double>& params);

    CurveType type;
    int nPts = 0;
};

#endif
