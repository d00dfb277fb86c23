// A fuzz target for the model: the input bytes are decoded into a sequence of
// the commands a user gives through the canvas and the tool bars (drawing
// every curve kind with snapping, picking, fencing, Intersect, Join, Create
// Region, Delete, reshaping, subdividing, meshing) plus curves handed to the
// model directly with hostile coordinates. After every command the model
// invariants must hold; a broken one aborts with its description, which the
// fuzzer reports as a finding.

#include "appmodel.h"
#include "appview.h"
#include "curvecollector.h"
#include "curvereshape.h"
#include "geometry/curves/circle.h"
#include "geometry/curves/line.h"
#include "mesh/meshpatch.h"
#include "mesh/meshsegment.h"
#include "support/modelinvariants.h"
#include "usermessenger.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// Reads the input from the front; past its end every read gives 0.
class ByteReader {
  public:
    ByteReader(const uint8_t* data, std::size_t size) : data(data), size(size) {}

    bool atEnd() const { return pos >= size; }
    uint8_t byte() { return pos < size ? data[pos++] : 0; }
    int below(int n) { return byte() % n; }
    bool flag() { return byte() & 1; }

    // A fraction in [0, 1] from two bytes.
    double unit() { return (byte() * 256 + byte()) / 65535.0; }

  private:
    const uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
};

class SilentMessenger : public UserMessenger {
  public:
    void popupMessage(const std::string&) override {}
};

class ModelSession {
  public:
    explicit ModelSession(ByteReader& in) : in(in) {}

    // With KARVEL_FUZZ_TRACE set, every command is told on stderr, to replay a finding.
    void run()
    {
        for (int step = 0; step < MAX_STEPS && !in.atEnd(); ++step) {
            const char* command = doCommand();
            if (trace)
                std::fprintf(stderr, "step %d: %s\n", step, command);
            const std::string broken = findBrokenModelInvariant(model);
            if (!broken.empty()) {
                std::fprintf(stderr, "after step %d (%s): %s\n", step, command, broken.c_str());
                std::abort();
            }
        }
    }

  private:
    static constexpr int MAX_STEPS = 64;
    const bool trace = std::getenv("KARVEL_FUZZ_TRACE") != nullptr;

    // Pick tolerances of windows from the smallest to the largest the canvas
    // allows (1.5 % of its larger side). Far from the origin the canvas keeps
    // its window at least 1e-9 of the distance from the axes, and so the
    // tolerance at least 1.5e-11 of it.
    double tolerance()
    {
        static const double tols[] = {1.5e-5, 1e-4, 0.015, 0.1, 0.5, 1.5e7};
        return std::max(tols[in.below(6)], 1.5e-11 * std::max(std::abs(last.x), std::abs(last.y)));
    }

    // A point of the kinds a user clicks: a grid node, a point on or a vertex
    // of a segment, a point near the last click, or a free point at a scale
    // the canvas can show.
    Pnt2D point()
    {
        const auto& segments = model.getSegments();
        switch (in.below(6)) {
        case 0:
            return {double(in.below(41) - 20), double(in.below(41) - 20)};
        case 1:
            if (!segments.empty())
                return *segments[in.below(segments.size())]->evalPoint(in.unit());
            break;
        case 2:
            if (!segments.empty()) {
                const auto& pts = segments[in.below(segments.size())]->getPolylinePts();
                return *pts[in.below(pts.size())];
            }
            break;
        case 3: {
            const double eps = std::pow(10.0, -1.0 - in.below(9));
            return {last.x + eps * (2 * in.unit() - 1), last.y + eps * (2 * in.unit() - 1)};
        }
        case 4: {
            const double scale = std::pow(10.0, in.below(13) - 3);
            return {scale * (2 * in.unit() - 1), scale * (2 * in.unit() - 1)};
        }
        default:
            break;
        }
        return {40 * in.unit() - 20, 40 * in.unit() - 20};
    }

    // A click as the canvas makes it: snapped onto a nearby segment and onto
    // the polyline under collection.
    Pnt2D click(double tol)
    {
        last = point();
        if (in.flag()) {
            const AppView::SnapResult onSegment = view.snapToSegment(last.x, last.y, tol);
            last = {onSegment.x, onSegment.y};
            const CurveCollector::SnapResult onCurve =
                collector.snapToCurrentCurve(last.x, last.y, tol);
            last = {onCurve.x, onCurve.y};
        }
        return last;
    }

    const char* doCommand()
    {
        switch (in.below(12)) {
        case 0:
        case 1:
            return drawCurve();
        case 2: {
            const double tol = tolerance();
            const Pnt2D p = click(tol);
            view.selectPick(p.x, p.y, tol, in.flag());
            return "pick";
        }
        case 3: {
            const Pnt2D a = point();
            const Pnt2D b = point();
            view.selectFence(std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y),
                             std::max(a.y, b.y), in.flag());
            return "fence";
        }
        case 4:
            model.intersectSelectedSegments();
            return "intersect";
        case 5:
            model.joinSelectedSegments();
            return "join";
        case 6:
            model.createPatch();
            return "create region";
        case 7:
            if (in.flag()) {
                view.delSelectEntities();
                return "delete";
            }
            view.unselectAll();
            return "unselect";
        case 8:
            return reshapeCurve();
        case 9: {
            static const double ratios[] = {0.0, 0.5, 1.0, 1.0, 2.0, 9.99};
            meshSegment.setNumberOfSubdivisions(in.below(100));
            meshSegment.setSubdivisionRatio(ratios[in.below(6)]);
            model.applySdvToSelectedSegments();
            return "subdivide";
        }
        case 10:
            return meshRegions();
        default:
            return insertHostileCurve();
        }
    }

    const char* drawCurve()
    {
        static const CurveType kinds[] = {CurveType::LINE,       CurveType::POLYLINE,
                                          CurveType::QUADBEZIER, CurveType::CUBICBEZIER,
                                          CurveType::CIRCLE,     CurveType::CIRCLEARC};
        const CurveType kind = kinds[in.below(6)];
        if (trace)
            std::fprintf(stderr, "  %s\n", toString(kind).c_str());
        collector.setCurveType(kind);
        collector.startCollection();
        const double tol = tolerance();
        const int polylineClicks = 2 + in.below(6);
        for (int clicks = 0; clicks < 12; ++clicks) {
            const Pnt2D p = click(tol);
            if (trace)
                std::fprintf(stderr, "  click (%.17g, %.17g), tolerance %g\n", p.x, p.y, tol);
            collector.insertCtrlPoint(p.x, p.y, tol);
            const bool done =
                collector.isUnlimited() ? clicks + 1 >= polylineClicks : collector.hasFinished();
            if (done && collector.hasFinished()) {
                collector.endCollection(tol);
                return "draw";
            }
        }
        collector.reset();
        return "abandoned drawing";
    }

    const char* reshapeCurve()
    {
        const auto& segments = model.getSegments();
        if (segments.empty())
            return "reshape nothing";
        const double tol = tolerance();
        const Pnt2D on = *segments[in.below(segments.size())]->evalPoint(in.unit());
        const CurvePtr curve = view.selectReshapeCurve(on.x, on.y, tol);
        if (!curve)
            return "reshape missed";
        reshape.startReshape(curve);
        if (reshape.setCtrlPointId(in.below(curve->getNumberOfReshapeCtrlPoints()))) {
            const Pnt2D to = click(tol);
            reshape.changeCtrlPoint(to.x, to.y, tol);
        }
        reshape.reset();
        return "reshape";
    }

    const char* meshRegions()
    {
        if (in.flag())
            for (const PatchPtr& patch : model.getPatches())
                patch->setSelected(true);
        meshPatch.setMeshGenerator(1 + in.below(3));
        model.applyMeshToSelectedPatches();
        return "mesh";
    }

    // A coordinate no click can give: not finite, or so near 0 that the
    // curve's size underflows. The model must refuse such a curve or keep it sound.
    double hostile()
    {
        static const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                                        std::numeric_limits<double>::infinity(),
                                        -std::numeric_limits<double>::infinity(),
                                        1.24e-175,
                                        0.0,
                                        std::numeric_limits<double>::denorm_min()};
        return values[in.below(6)];
    }

    const char* insertHostileCurve()
    {
        const Pnt2D p = point();
        const double x = in.flag() ? hostile() : p.x;
        const double y = in.flag() ? hostile() : p.y;
        if (in.flag()) {
            model.insertCurve(
                std::make_shared<Circle>(std::make_shared<Pnt2D>(p), std::make_shared<Pnt2D>(x, y)),
                tolerance());
            return "insert hostile circle";
        }
        model.insertCurve(
            std::make_shared<Line>(std::make_shared<Pnt2D>(p), std::make_shared<Pnt2D>(x, y)),
            tolerance());
        return "insert hostile line";
    }

    ByteReader& in;
    Pnt2D last{0.0, 0.0};
    SilentMessenger messenger;
    MeshSegment meshSegment;
    MeshPatch meshPatch;
    AppModel model{&messenger, &meshSegment, &meshPatch};
    CurveReshape reshape{&model};
    AppView view{&model, &reshape};
    CurveCollector collector{&model};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    ByteReader in(data, size);
    ModelSession(in).run();
    return 0;
}
