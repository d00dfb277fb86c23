#ifndef MODELSESSION_H
#define MODELSESSION_H

// A user's session with the model, decoded from a stream of choices: drawing
// every curve kind click by click with snapping, picking, fencing,
// Intersect, Join, Create Region, Delete, reshaping, subdividing, meshing,
// and curves handed to the model directly with hostile coordinates; and a
// script's commands, with explicit arguments, on entities of the model or
// ones it no longer holds (deleted, replaced, or undone by the caller). The
// random-sequence test draws the choices from a seeded generator, the fuzz
// target from its input bytes. Free of any test framework.

#include "io/modeldocument.h"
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

    ModelDocument& getDocument() { return document; }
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
    // One command with explicit arguments, as a script gives it.
    std::string scriptCommand();
    std::string scriptCurve();
    // A segment or patch of the model, or now and then one it held once; null
    // when there is none.
    SegmentPtr anySegment();
    PatchPtr anyPatch();
    std::vector<SegmentPtr> someSegments();
    std::vector<PatchPtr> somePatches();
    // Keeps a few of the model's entities, which later commands may remove.
    void remember();

    SessionChoices& in;
    const bool trace;
    Pnt2D last{0.0, 0.0};
    SilentMessenger messenger;
    MeshSegment meshSegment;
    MeshPatch meshPatch;
    ModelDocument document{&messenger, &meshSegment, &meshPatch};
    AppModel& model = document.getModel();
    std::vector<SegmentPtr> formerSegments;
    std::vector<PatchPtr> formerPatches;
    CurveReshape reshape{&model};
    AppView view{&model, &reshape};
    CurveCollector collector{&model};
};

#endif
