#ifndef MODELSESSION_H
#define MODELSESSION_H

// A user's session with the model, decoded from a stream of choices: drawing
// every curve kind click by click with snapping, picking, fencing,
// Intersect, Join, Create Region, Delete, reshaping, subdividing, meshing,
// and curves handed to the model directly with hostile coordinates. The
// random-sequence test draws the choices from a seeded generator, the fuzz
// target from its input bytes. Free of any test framework.

#include "model/appmodel.h"
#include "model/appview.h"
#include "model/curvecollector.h"
#include "model/curvereshape.h"
#include "model/meshpatch.h"
#include "model/meshsegment.h"
#include "model/usermessenger.h"

#include <string>

// Where the session's choices come from.
class SessionChoices {
  public:
    virtual ~SessionChoices() = default;

    // A whole number in [0, n), for n >= 1.
    virtual int below(int n) = 0;
    // A fraction in [0, 1].
    virtual double unit() = 0;

    bool flag() { return below(2) == 1; }
};

class ModelSession {
  public:
    // With trace set, every drawn curve and click is told on stderr, to
    // replay a finding.
    explicit ModelSession(SessionChoices& in, bool trace = false) : in(in), trace(trace) {}

    // Gives one command and returns its name.
    std::string doCommand();

    AppModel& getModel() { return model; }
    AppView& getView() { return view; }

  private:
    class SilentMessenger : public UserMessenger {
      public:
        void popupMessage(const std::string&) override {}
    };

    double tolerance();
    Pnt2D point();
    Pnt2D click(double tol);
    std::string drawCurve();
    std::string reshapeCurve();
    std::string meshRegions();
    double hostile();
    std::string insertHostileCurve();

    SessionChoices& in;
    const bool trace;
    Pnt2D last{0.0, 0.0};
    SilentMessenger messenger;
    MeshSegment meshSegment;
    MeshPatch meshPatch;
    AppModel model{&messenger, &meshSegment, &meshPatch};
    CurveReshape reshape{&model};
    AppView view{&model, &reshape};
    CurveCollector collector{&model};
};

#endif
