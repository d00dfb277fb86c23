#ifndef QUALITYSHAPES_H
#define QUALITYSHAPES_H

// The shapes on which the element quality of the sizing generators is held
// to its goals, and measured against other meshers on the same boundary
// nodes: disks of 64, 256 and 1024 boundary points, an L, a notched
// rectangle, a square graded at ratio 5, a 1:20 strip, and a plate with a
// round hole.

#include "compgeom/pnt2d.h"
#include "mesh/meshgenerator.h"
#include "model/meshsegment.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

struct QualityShape {
    std::string name;
    // Subdivision counts per loop (one per side), as setLoops takes them.
    MeshLoops loops;
    // The boundary points of all loops, as generateMesh takes them.
    std::vector<PntPtr> boundary;
    // Whether no boundary corner is sharper than 60 degrees, so that every
    // triangle can keep its angles at 30 degrees or more.
    bool anglesAllowThirty = true;
};

namespace qualityshapes {

// n points on the circle about the centre, counter-clockwise from angle 0
// (clockwise when `clockwise`).
inline std::vector<PntPtr> circlePoints(const Pnt2D& centre, double radius, int n,
                                        bool clockwise = false)
{
    std::vector<PntPtr> pts;
    for (int i = 0; i < n; ++i) {
        const double angle = (clockwise ? -2.0 : 2.0) * M_PI * i / n;
        pts.push_back(std::make_shared<Pnt2D>(centre.x + radius * std::cos(angle),
                                              centre.y + radius * std::sin(angle)));
    }
    return pts;
}

// The corners counter-clockwise, each side divided into parts of about
// `spacing` (at least one) at the given grading ratio.
inline QualityShape polygon(const std::string& name, const std::vector<Pnt2D>& corners,
                            double spacing, double ratio = 1.0)
{
    QualityShape shape{name, {{}}, {}, true};
    for (std::size_t c = 0; c < corners.size(); ++c) {
        const Pnt2D& from = corners[c];
        const Pnt2D& to = corners[(c + 1) % corners.size()];
        const int parts = std::max(
            1, static_cast<int>(std::lround(Pnt2D::euclidiandistance(from, to) / spacing)));
        shape.loops.front().push_back(parts);
        shape.boundary.push_back(std::make_shared<Pnt2D>(from));
        for (const PntPtr& p : MeshSegment::generateLineSdvPnts(from, to, parts, ratio))
            shape.boundary.push_back(p);
    }
    return shape;
}

inline QualityShape disk(int n)
{
    return {"disk " + std::to_string(n), {{n}}, circlePoints({0, 0}, 1.0, n), true};
}

inline QualityShape plateWithHole()
{
    QualityShape plate = polygon("plate with hole", {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}, 0.2);
    plate.loops.push_back({32});
    for (const PntPtr& p : circlePoints({0, 0}, 1.0, 32, true))
        plate.boundary.push_back(p);
    return plate;
}

// The seven shapes of the quality table, then the plate with a hole.
inline std::vector<QualityShape> all()
{
    QualityShape graded = polygon("square graded 5", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0.05, 5.0);
    graded.anglesAllowThirty = false;
    return {disk(64),
            disk(256),
            disk(1024),
            polygon("L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 0.1),
            polygon("notched rectangle",
                    {{0, 0}, {4, 0}, {4, 2}, {2.5, 2}, {2.5, 1}, {1.5, 1}, {1.5, 2}, {0, 2}}, 0.1),
            graded,
            polygon("strip 1:20", {{0, 0}, {20, 0}, {20, 1}, {0, 1}}, 0.1),
            plateWithHole()};
}

} // namespace qualityshapes

#endif
