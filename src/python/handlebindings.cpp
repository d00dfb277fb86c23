/*
 * Defines the Python classes Curve and Region as read-only views over handles into a ScriptModel.
 * Each property reads its entity through the handle's get() and turns model types into Python
 * values: the kind's script name, points, names, handles of a region's loop curves, and the
 * generator's name. addIdentity gives both classes the same equality, hashing, repr and validity
 * check. Bindings::addHandles registers the two classes on the module.
 */
#include "python/bindings.h"

#include "python/pointcaster.h"
#include "python/scriptmodel.h"

#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <vector>

namespace py = pybind11;

namespace {

// The class docstrings are shown by Python's help() on the classes.
const char* const CURVE_DOC = R"(A curve of a model, as a handle.

It reads the curve while the curve is in the model, and raises karvel.Error
("The curve is no longer in the model.") once a command removed or replaced
it. Two handles of one curve are equal; handles may be kept in sets and
dictionaries. Model.curves and the add_ commands give curves.)";

const char* const REGION_DOC = R"(A region of a model, as a handle.

It reads the region while the region is in the model, and raises
karvel.Error ("The region is no longer in the model.") once a command
removed or dropped it. Two handles of one region are equal; handles may be
kept in sets and dictionaries. Model.regions and Model.create_region give
regions.)";

// These names are the values of Curve.kind. A kind with no case, like NONE, falls through to
// "none".
const char* kindName(CurveType kind)
{
    switch (kind) {
    case CurveType::LINE:
        return "line";
    case CurveType::POLYLINE:
        return "polyline";
    case CurveType::QUADBEZIER:
        return "quad_bezier";
    case CurveType::CUBICBEZIER:
        return "cubic_bezier";
    case CurveType::CIRCLE:
        return "circle";
    case CurveType::CIRCLEARC:
        return "arc";
    case CurveType::NONE:
        break;
    }
    return "none";
}

// An unnamed entity adds nothing to a repr. For a name "hole", it adds a space and "hole" in
// double quotes.
std::string quotedName(const std::string& name)
{
    return name.empty() ? "" : " \"" + name + "\"";
}

std::string describe(const CurveHandle& curve)
{
    // The entity's presence is checked before get(), so repr of a handle whose entity is gone
    // still gives text. For example, a named line at index 3 gives <karvel.Curve 3: line "hole">.
    if (!curve.isInModel())
        return "<karvel.Curve, no longer in the model>";
    const SegmentPtr segment = curve.get();
    return "<karvel.Curve " + std::to_string(curve.index()) + ": " +
           kindName(segment->getCurve()->getType()) + quotedName(segment->getName()) + ">";
}

std::string describe(const RegionHandle& region)
{
    // A named region meshed by the delaunay generator gives <karvel.Region 0 "plate", meshed by
    // delaunay>. An unmeshed region gets no generator part.
    if (!region.isInModel())
        return "<karvel.Region, no longer in the model>";
    const PatchPtr patch = region.get();
    const std::string generator = Bindings::generatorName(patch->getMeshGenerator());
    return "<karvel.Region " + std::to_string(region.index()) + quotedName(patch->getName()) +
           (generator.empty() ? "" : ", meshed by " + generator) + ">";
}

// Each segment is turned into a curve handle through the region's own handle, so the curves refer
// to the same model as the region.
std::vector<CurveHandle> loopCurves(const RegionHandle& region,
                                    const std::vector<SegmentPtr>& segments)
{
    std::vector<CurveHandle> curves;
    for (const SegmentPtr& segment : segments)
        curves.push_back(region.handleOf(segment));
    return curves;
}

template <typename Handle> void addIdentity(py::class_<Handle>& handle)
{
    // With py::is_operator, __eq__ returns NotImplemented for an object of another type rather
    // than raising. __hash__ is defined explicitly because a Python class that defines __eq__
    // alone gets no hash and could not be kept in sets or dictionaries.
    handle.def("__eq__", &Handle::operator==, py::is_operator(), py::arg("other"))
        .def("__hash__", &Handle::hash)
        .def("__repr__", [](const Handle& self) { return describe(self); })
        .def_property_readonly("valid", &Handle::isInModel,
                               "Whether the entity is still in the model.");
}

void addCurve(py::module_& module)
{
    py::class_<CurveHandle> curve(module, "Curve", CURVE_DOC);
    curve
        .def_property_readonly(
            "kind",
            [](const CurveHandle& self) { return kindName(self.get()->getCurve()->getType()); },
            R"(The kind of curve: "line", "polyline", "quad_bezier",
"cubic_bezier", "circle" or "arc".)")
        .def_property_readonly(
            "points",
            [](const CurveHandle& self) {
                // The control points are copied out of their shared pointers into Pnt2D values, so
                // the list handed to Python holds no reference into the model.
                std::vector<Pnt2D> points;
                for (const PntPtr& p : self.get()->getCurve()->getCtrlPoints())
                    points.push_back(*p);
                return points;
            },
            R"(The defining points as (x, y) tuples, in the order its add_
command takes them (a circle: its centre and the point where it
starts and ends).)")
        .def_property_readonly(
            "name", [](const CurveHandle& self) { return self.get()->getName(); },
            R"(The curve's name; "" for none (Model.name gives one).)")
        .def_property_readonly(
            "length", [](const CurveHandle& self) { return self.get()->length(); },
            R"(The curve's length; a Bezier curve's is that of the polyline
that stands for it, as the window measures it.)")
        .def_property_readonly(
            "subdivisions", [](const CurveHandle& self) { return self.get()->getNumberSdv(); },
            "The number of parts the curve is subdivided into (1 until\nModel.subdivide).")
        .def_property_readonly("index", &CurveHandle::index,
                               "The curve's place in Model.curves and in MeshArrays.line_curves.");
    addIdentity(curve);
}

void addRegion(py::module_& module)
{
    py::class_<RegionHandle> region(module, "Region", REGION_DOC);
    region
        .def_property_readonly(
            "curves",
            [](const RegionHandle& self) { return loopCurves(self, self.get()->getSegments()); },
            "The curves of the outer boundary, counter-clockwise.")
        .def_property_readonly(
            "holes",
            [](const RegionHandle& self) {
                // One inner list per hole, each built like the outer boundary's curves.
                std::vector<std::vector<CurveHandle>> holes;
                for (const PatchLoop& hole : self.get()->getHoles())
                    holes.push_back(loopCurves(self, hole.segments));
                return holes;
            },
            "A list per hole of its curves, clockwise.")
        .def_property_readonly(
            "name", [](const RegionHandle& self) { return self.get()->getName(); },
            R"(The region's name; "" for none (Model.name gives one).)")
        .def_property_readonly(
            "generator",
            [](const RegionHandle& self) -> std::optional<std::string> {
                // An empty generator name means the region has no mesh; it becomes None in Python.
                const std::string name = Bindings::generatorName(self.get()->getMeshGenerator());
                return name.empty() ? std::nullopt : std::optional<std::string>(name);
            },
            "The name of the generator of the region's mesh; None while it has\nno mesh.")
        .def_property_readonly(
            "element_count",
            [](const RegionHandle& self) { return self.get()->getMesh().elements.size(); },
            "The number of elements of the region's mesh (0 while it has none).")
        .def_property_readonly(
            "index", &RegionHandle::index,
            "The region's place in Model.regions and in the region indices of\nMeshArrays.");
    addIdentity(region);
}

} // namespace

void Bindings::addHandles(py::module_& module)
{
    // Curve is registered before Region, whose curves and holes properties return Curve handles.
    addCurve(module);
    addRegion(module);
}
