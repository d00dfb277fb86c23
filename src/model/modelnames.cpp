/*
 * Turns the names of the model's curves and regions into the texts and label places the user sees.
 * describeSelection and commonSelectedName first filter the model's segment and region lists by
 * their selection flags, then combine the names. labels walks every named region and curve. A
 * region's label goes at its area centroid, or at its largest fill triangle's centroid when the
 * area centroid falls outside the fill. A curve's label goes beside the point halfway along its
 * polyline. Nothing is kept between calls.
 */
#include "model/modelnames.h"

#include "compgeom/compgeom.h"
#include "model/appmodel.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

// The selected entities, in the order the model lists them.
template <class Entity>
std::vector<std::shared_ptr<Entity>> selected(const std::vector<std::shared_ptr<Entity>>& all)
{
    std::vector<std::shared_ptr<Entity>> chosen;
    std::copy_if(all.begin(), all.end(), std::back_inserter(chosen),
                 [](const std::shared_ptr<Entity>& e) { return e->isSelected(); });
    return chosen;
}

template <class Entity>
std::string describe(const std::vector<std::shared_ptr<Entity>>& entities, const char* one,
                     const char* many)
{
    // Distinct shown names in first-seen order, with "unnamed" standing for an empty name; e.g.
    // "wall", "", "wall" gives "wall, unnamed".
    std::vector<std::string> names;
    // Only when at least one entity has a name are the names appended; an all-unnamed list shows
    // the count alone.
    bool anyNamed = false;
    for (const auto& entity : entities) {
        const std::string& name = entity->getName();
        anyNamed = anyNamed || !name.empty();
        const std::string shown = name.empty() ? "unnamed" : name;
        if (std::find(names.begin(), names.end(), shown) == names.end())
            names.push_back(shown);
    }
    // The count covers every entity, including duplicates, while the name list holds each name
    // once.
    std::string text = std::to_string(entities.size()) + " " + (entities.size() == 1 ? one : many);
    if (!anyNamed)
        return text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? ": " : ", ") + names[i];
    return text;
}

// The centroid of the area the counter-clockwise polygon encloses.
Pnt2D areaCentroid(const std::vector<PntPtr>& polygon)
{
    // Taken about the first point, so that the products are of differences.
    const Pnt2D& o = *polygon[0];
    // Fan triangles from o: each cross is twice the signed area of triangle (o, a, b), whose
    // centroid is o + (a + b) / 3. Weighting (a + b) by cross and dividing by 3 * twiceArea gives
    // the area-weighted mean. For the unit square, the two crosses are 1, weighted is (3, 3) and
    // the result is (0.5, 0.5).
    double twiceArea = 0.0;
    Pnt2D weighted(0.0, 0.0);
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
        const Pnt2D a = *polygon[i] - o;
        const Pnt2D b = *polygon[i + 1] - o;
        const double cross = Pnt2D::crossprod(a, b);
        twiceArea += cross;
        weighted += (a + b) * cross;
    }
    return o + weighted / (3.0 * twiceArea);
}

// Whether p lies in the triangle or on its sides, by exact orientation signs.
bool inTriangle(const Pnt2D& p, const Pnt2D& a, const Pnt2D& b, const Pnt2D& c)
{
    // Assumes a counter-clockwise triangle; a zero sign counts as inside, so points on a side or
    // corner pass.
    return CompGeom::signOrient2d(a, b, p) != DetSign::NEGATIVE &&
           CompGeom::signOrient2d(b, c, p) != DetSign::NEGATIVE &&
           CompGeom::signOrient2d(c, a, p) != DetSign::NEGATIVE;
}

// The area centroid when it lies in the region's fill, else (a bent region
// whose centroid falls outside) the centroid of its largest fill triangle.
Pnt2D regionCentre(const Patch& patch)
{
    const std::vector<PntPtr>& pts = patch.getPoints();
    const Pnt2D centroid = areaCentroid(pts);
    // Starting below zero lets even a degenerate first triangle become the fallback. With no
    // triangles, the area centroid itself is returned.
    double largest = -1.0;
    Pnt2D fallback = centroid;
    for (const TriangleIndices& t : patch.getTriangles()) {
        const Pnt2D& a = *pts[static_cast<std::size_t>(t[0])];
        const Pnt2D& b = *pts[static_cast<std::size_t>(t[1])];
        const Pnt2D& c = *pts[static_cast<std::size_t>(t[2])];
        // Stops at the first triangle that holds the centroid; the rest are not scanned.
        if (inTriangle(centroid, a, b, c))
            return centroid;
        // Twice the area, which is enough for finding the largest.
        const double area = Pnt2D::crossprod(b - a, c - a);
        if (area > largest) {
            largest = area;
            fallback = (a + b + c) / 3.0;
        }
    }
    return fallback;
}

// The point halfway along the polyline's length and the left normal of the
// edge it lies on.
NameLabel curveLabel(const Segment& segment)
{
    const std::vector<PntPtr>& poly = segment.getPolylinePts();
    double length = 0.0;
    for (std::size_t i = 0; i + 1 < poly.size(); ++i)
        length += Pnt2D::euclidiandistance(*poly[i], *poly[i + 1]);
    // Distance still to walk; it shrinks by each edge passed.
    double left = length / 2.0;
    for (std::size_t i = 0; i + 1 < poly.size(); ++i) {
        const Pnt2D& a = *poly[i];
        const Pnt2D& b = *poly[i + 1];
        const double edge = Pnt2D::euclidiandistance(a, b);
        // Zero-length edges are skipped so that along never divides by zero. Edges that end before
        // the halfway point are passed, except the last edge, which takes whatever remains. For
        // (0,0),(2,0),(2,2) the length is 4, left is 2, and the label lands at (2,0) with side
        // (0,1).
        if (edge == 0.0 || (left > edge && i + 2 < poly.size())) {
            left -= edge;
            continue;
        }
        const Pnt2D along = (b - a) / edge;
        // std::min keeps a rounding excess on the last edge from landing past its end; (-y, x)
        // turns the direction a quarter turn counter-clockwise.
        return {segment.getName(), a + along * std::min(left, edge), Pnt2D(-along.y, along.x)};
    }
    // Reached only when every edge has zero length; a zero side centres the text on the point.
    return {segment.getName(), *poly.front(), Pnt2D(0.0, 0.0)};
}

} // namespace

std::string ModelNames::describeSelection(const AppModel& model)
{
    const auto curves = selected(model.getSegments());
    const auto regions = selected(model.getPatches());
    std::string text;
    if (!curves.empty())
        text = describe(curves, "curve", "curves");
    if (!regions.empty())
        text += (text.empty() ? "" : "; ") + describe(regions, "region", "regions");
    return text;
}

std::string ModelNames::commonSelectedName(const AppModel& model)
{
    std::vector<std::string> names;
    for (const SegmentPtr& segment : selected(model.getSegments()))
        names.push_back(segment->getName());
    for (const PatchPtr& patch : selected(model.getPatches()))
        names.push_back(patch->getName());
    // Any name differing from the first one means there is no common name; an all-unnamed
    // selection also yields empty.
    if (names.empty() || std::any_of(names.begin(), names.end(),
                                     [&names](const std::string& n) { return n != names[0]; }))
        return {};
    return names[0];
}

std::vector<NameLabel> ModelNames::labels(const AppModel& model)
{
    std::vector<NameLabel> labels;
    // Region labels come before curve labels and always have a zero side.
    for (const PatchPtr& patch : model.getPatches())
        if (!patch->getName().empty())
            labels.push_back({patch->getName(), regionCentre(*patch), Pnt2D(0.0, 0.0)});
    for (const SegmentPtr& segment : model.getSegments())
        if (!segment->getName().empty())
            labels.push_back(curveLabel(*segment));
    return labels;
}
