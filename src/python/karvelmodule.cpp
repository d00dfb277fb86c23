// The Python module karvel: the model's commands for scripts, on the core's
// one command interface (ModelDocument).

#include "python/mesharrays.h"
#include "python/pointcaster.h"
#include "python/scriptmodel.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace py = pybind11;

namespace {

const char* const MODULE_DOC = R"(Karvel's geometric model for scripts.

Draw curves, make regions of them, subdivide and mesh them, name them, save
the model and export its meshes, all without the window:

    import karvel

    model = karvel.Model()
    sides = model.add_polyline([(0, 0), (4, 0), (4, 2), (0, 2), (0, 0)])
    hole = model.add_circle((2, 1), 0.5)
    plate = model.create_region(sides + [hole])
    model.name(hole, "hole")
    model.subdivide(sides + [hole], element_size=0.25)
    model.mesh(plate, "quality_triangles", minimum_angle=30)
    model.export("plate.msh")
    arrays = model.mesh_arrays()   # nodes, triangles, ... as numpy arrays

Every command is the window's own. A command the window would refuse raises
karvel.Error with the text of the window's "Attention" box, and leaves the
model as it was. There is no undo: a script is its own history.

Points are sequences of two numbers: (x, y), [x, y] or a row of a numpy
array. add_line, add_circle and add_arc return the new Curve; add_polyline,
add_quad_bezier and add_cubic_bezier return a list of Curves: one, or the
pieces of a curve that crosses itself, cut there as a drawn curve is.
Commands that take entities take one or an iterable of them. Curves and regions are handles (karvel.Curve, karvel.Region) that
stay valid while their entity is in the model. Commands that remove or
replace entities make their handles stale: delete; intersect and join, which
replace the curves they cut or merge by new ones (and return those); any
command that changes a region's curves, which drops the region. A stale
handle raises karvel.Error when it is used.)";

const char* const MODEL_DOC = R"(A model: curves and the regions made of them, with their meshes.

Model() is a new, empty model; Model.open(path) reads a saved one. Curves
and regions are listed in the model's order, the order of the file and of
the exports (region k of the model is "region_<k+1>" in a .msh file).)";

const char* const CURVE_DOC = R"(A curve of a model, as a handle.

It reads the curve while the curve is in the model, and raises karvel.Error
("The curve is no longer in the model.") once a command removed or replaced
it. Two handles of one curve are equal.)";

const char* const REGION_DOC = R"(A region of a model, as a handle.

It reads the region while the region is in the model, and raises
karvel.Error ("The region is no longer in the model.") once a command
removed it or dropped it. Two handles of one region are equal.)";

const char* const ERROR_DOC = R"(A command was refused or a stale handle was used.

The message is the text the window's "Attention" box shows for the same
command. The model is unchanged, but for mesh: the regions meshed before the
one refused keep their meshes.)";

const char* const MESH_WARNING_DOC =
    R"(The meshes were made but differ from what was asked (for example a
boundary loop with an odd number of edges gives the quadrilateral generator
one triangle); the message is the note the window shows.)";

const char* const MESH_ARRAYS_DOC = R"(The model's meshes as numpy arrays, for a solver.

They hold the same mesh as an exported .msh file, node for node and element
for element: the meshes of all meshed regions as one mesh, each node on a
curve that two regions share listed once. Indices count from 0: node
indices into nodes, region indices into Model.regions, curve indices into
Model.curves. Elements of each kind have their own array, their corners
counter-clockwise.)";

struct FieldDoc {
    const char* name;
    const char* doc;
};

const std::vector<FieldDoc>& meshArraysFields()
{
    static const std::vector<FieldDoc> fields = {
        {"nodes", "float64 array (n, 2): the x and y of every node."},
        {"triangles", "int64 array (t, 3): the node indices of each triangle."},
        {"triangle_regions", "int64 array (t,): the index of each triangle's region."},
        {"quadrilaterals", "int64 array (q, 4): the node indices of each quadrilateral."},
        {"quadrilateral_regions", "int64 array (q,): the index of each quadrilateral's region."},
        {"lines",
         "int64 array (e, 2): the boundary edges of the meshed regions, each curve's from its "
         "start to its end."},
        {"line_curves", "int64 array (e,): the index of each boundary edge's curve."},
        {"region_groups",
         "dict: each physical group of regions (a region name, or region_<k> for unnamed region "
         "k - 1) with an int64 array of its region indices, in the order of the .msh file."},
        {"curve_groups",
         "dict: each physical group of curves (a curve name, or segment_<k> for unnamed curve "
         "k - 1) with an int64 array of its curve indices, in the order of the .msh file."}};
    return fields;
}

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

std::string generatorNameOf(int code)
{
    for (const ScriptModel::GeneratorName& generator : ScriptModel::generatorNames())
        if (generator.code == code)
            return generator.name;
    return {};
}

std::string generatorList()
{
    std::string list;
    for (const ScriptModel::GeneratorName& generator : ScriptModel::generatorNames())
        list += (list.empty() ? "\"" : ", \"") + std::string(generator.name) + "\"";
    return list;
}

int generatorCodeOf(const std::string& name)
{
    const std::optional<int> code = ScriptModel::generatorCode(name);
    if (!code)
        throw py::value_error("Unknown mesh generator \"" + name + "\"; the generators are " +
                              generatorList() + ".");
    return *code;
}

// The curves and regions of an argument that takes one entity or an iterable of them.
struct Entities {
    std::vector<CurveHandle> curves;
    std::vector<RegionHandle> regions;
};

bool addEntity(const py::handle& item, Entities& entities)
{
    if (py::isinstance<CurveHandle>(item))
        entities.curves.push_back(item.cast<CurveHandle>());
    else if (py::isinstance<RegionHandle>(item))
        entities.regions.push_back(item.cast<RegionHandle>());
    else
        return false;
    return true;
}

Entities entitiesOf(const py::handle& argument, const char* what)
{
    Entities entities;
    if (addEntity(argument, entities))
        return entities;
    const std::string expected = std::string("expected ") + what + " or an iterable of them";
    if (!py::isinstance<py::iterable>(argument) || py::isinstance<py::str>(argument))
        throw py::type_error(expected + ", not " +
                             py::str(py::type::of(argument)).cast<std::string>());
    for (const py::handle item : argument)
        if (!addEntity(item, entities))
            throw py::type_error(expected + ", found " +
                                 py::str(py::type::of(item)).cast<std::string>());
    return entities;
}

std::vector<CurveHandle> curvesOf(const py::handle& argument)
{
    Entities entities = entitiesOf(argument, "a Curve");
    if (!entities.regions.empty())
        throw py::type_error("expected curves, found a Region");
    return entities.curves;
}

std::vector<RegionHandle> regionsOf(const py::handle& argument)
{
    Entities entities = entitiesOf(argument, "a Region");
    if (!entities.curves.empty())
        throw py::type_error("expected regions, found a Curve");
    return entities.regions;
}

py::array_t<double> nodeTable(const std::vector<double>& coordinates)
{
    py::array_t<double> table({static_cast<py::ssize_t>(coordinates.size() / 2), py::ssize_t{2}});
    std::copy(coordinates.begin(), coordinates.end(), table.mutable_data());
    return table;
}

py::array_t<std::int64_t> indexTable(const std::vector<std::int64_t>& indices, py::ssize_t columns)
{
    py::array_t<std::int64_t> table({static_cast<py::ssize_t>(indices.size()) / columns, columns});
    std::copy(indices.begin(), indices.end(), table.mutable_data());
    return table;
}

py::array_t<std::int64_t> indexList(const std::vector<std::int64_t>& indices)
{
    py::array_t<std::int64_t> list(static_cast<py::ssize_t>(indices.size()));
    std::copy(indices.begin(), indices.end(), list.mutable_data());
    return list;
}

py::dict groupDict(const std::vector<std::pair<std::string, std::vector<std::int64_t>>>& groups)
{
    py::dict dict;
    for (const auto& [name, members] : groups)
        dict[py::str(name)] = indexList(members);
    return dict;
}

py::object meshArraysObject(const MeshArrays& arrays)
{
    const py::object type = py::module_::import("karvel").attr("MeshArrays");
    return type(nodeTable(arrays.nodes), indexTable(arrays.triangles, 3),
                indexList(arrays.triangleRegions), indexTable(arrays.quadrilaterals, 4),
                indexList(arrays.quadrilateralRegions), indexTable(arrays.lines, 2),
                indexList(arrays.lineCurves), groupDict(arrays.regionGroups),
                groupDict(arrays.curveGroups));
}

// A named tuple, so that a solver writer may unpack it or read it by name.
void addMeshArraysType(py::module_& module)
{
    py::list names;
    for (const FieldDoc& field : meshArraysFields())
        names.append(field.name);
    py::object type = py::module_::import("collections").attr("namedtuple")("MeshArrays", names);
    type.attr("__module__") = "karvel";
    type.attr("__doc__") = MESH_ARRAYS_DOC;
    for (const FieldDoc& field : meshArraysFields())
        type.attr(field.name).attr("__doc__") = field.doc;
    module.attr("MeshArrays") = type;
}

void warnOfMeshes(const std::string& note)
{
    if (note.empty())
        return;
    const py::object warning = py::module_::import("karvel").attr("MeshWarning");
    if (PyErr_WarnEx(warning.ptr(), note.c_str(), 1) != 0)
        throw py::error_already_set();
}

void addMeshWarningType(py::module_& module)
{
    module.attr("MeshWarning") = py::reinterpret_steal<py::object>(PyErr_NewExceptionWithDoc(
        "karvel.MeshWarning", MESH_WARNING_DOC, PyExc_UserWarning, nullptr));
}

std::string describe(const CurveHandle& curve)
{
    if (!curve.isInModel())
        return "<karvel.Curve, no longer in the model>";
    const SegmentPtr segment = curve.get();
    const std::string name = segment->getName().empty() ? "" : " \"" + segment->getName() + "\"";
    return "<karvel.Curve " + std::to_string(curve.index()) + ": " +
           kindName(segment->getCurve()->getType()) + name + ">";
}

std::string describe(const RegionHandle& region)
{
    if (!region.isInModel())
        return "<karvel.Region, no longer in the model>";
    const PatchPtr patch = region.get();
    const std::string name = patch->getName().empty() ? "" : " \"" + patch->getName() + "\"";
    const std::string generator = generatorNameOf(patch->getMeshGenerator());
    return "<karvel.Region " + std::to_string(region.index()) + name +
           (generator.empty() ? "" : ", meshed by " + generator) + ">";
}

std::vector<CurveHandle> curvesOfLoop(const RegionHandle& region,
                                      const std::vector<SegmentPtr>& segments)
{
    std::vector<CurveHandle> curves;
    for (const SegmentPtr& segment : segments)
        curves.push_back(region.handleOf(segment));
    return curves;
}

void bindCurve(py::module_& module)
{
    py::class_<CurveHandle>(module, "Curve", CURVE_DOC)
        .def_property_readonly(
            "kind",
            [](const CurveHandle& curve) { return kindName(curve.get()->getCurve()->getType()); },
            "The kind: \"line\", \"polyline\", \"quad_bezier\", \"cubic_bezier\", \"circle\" or "
            "\"arc\".")
        .def_property_readonly(
            "points",
            [](const CurveHandle& curve) {
                std::vector<Pnt2D> points;
                for (const PntPtr& p : curve.get()->getCurve()->getCtrlPoints())
                    points.push_back(*p);
                return points;
            },
            "The defining points, in the order the add_ command takes them (a circle: its "
            "centre and the point where it starts and ends).")
        .def_property_readonly(
            "name", [](const CurveHandle& curve) { return curve.get()->getName(); },
            "The curve's name; \"\" for none. Model.name gives one.")
        .def_property_readonly(
            "length", [](const CurveHandle& curve) { return curve.get()->length(); },
            "The length of the curve.")
        .def_property_readonly(
            "subdivisions", [](const CurveHandle& curve) { return curve.get()->getNumberSdv(); },
            "The number of parts the curve is subdivided into (1 until Model.subdivide).")
        .def_property_readonly("index", &CurveHandle::index,
                               "The curve's place in Model.curves and in MeshArrays.line_curves.")
        .def_property_readonly("valid", &CurveHandle::isInModel,
                               "Whether the curve is still in the model.")
        .def("__eq__", &CurveHandle::operator==, py::is_operator())
        .def("__hash__", &CurveHandle::hash)
        .def("__repr__", [](const CurveHandle& curve) { return describe(curve); });
}

void bindRegion(py::module_& module)
{
    py::class_<RegionHandle>(module, "Region", REGION_DOC)
        .def_property_readonly(
            "curves",
            [](const RegionHandle& region) {
                return curvesOfLoop(region, region.get()->getSegments());
            },
            "The curves of the outer boundary, in loop order (counter-clockwise).")
        .def_property_readonly(
            "holes",
            [](const RegionHandle& region) {
                std::vector<std::vector<CurveHandle>> holes;
                for (const PatchLoop& hole : region.get()->getHoles())
                    holes.push_back(curvesOfLoop(region, hole.segments));
                return holes;
            },
            "The curves of each hole, in loop order (clockwise).")
        .def_property_readonly(
            "name", [](const RegionHandle& region) { return region.get()->getName(); },
            "The region's name; \"\" for none. Model.name gives one.")
        .def_property_readonly(
            "generator",
            [](const RegionHandle& region) -> std::optional<std::string> {
                const std::string name = generatorNameOf(region.get()->getMeshGenerator());
                return name.empty() ? std::nullopt : std::optional<std::string>(name);
            },
            "The name of the generator that made the region's mesh; None while it has none.")
        .def_property_readonly(
            "element_count",
            [](const RegionHandle& region) { return region.get()->getMesh().elements.size(); },
            "The number of elements of the region's mesh (0 while it has none).")
        .def_property_readonly(
            "index", &RegionHandle::index,
            "The region's place in Model.regions and in the MeshArrays' region indices.")
        .def_property_readonly("valid", &RegionHandle::isInModel,
                               "Whether the region is still in the model.")
        .def("__eq__", &RegionHandle::operator==, py::is_operator())
        .def("__hash__", &RegionHandle::hash)
        .def("__repr__", [](const RegionHandle& region) { return describe(region); });
}

// A line, a circle or an arc never crosses itself, so it is added whole, as
// one curve.
CurveHandle addWhole(ScriptModel& model, CurveType kind, const std::vector<Pnt2D>& points)
{
    return model.addCurve(kind, points).front();
}

CurveHandle addCircle(ScriptModel& model, const Pnt2D& center, double radius)
{
    if (!(radius > 0.0))
        throw py::value_error("The radius must be a number greater than 0.");
    return addWhole(model, CurveType::CIRCLE, {center, Pnt2D(center.x + radius, center.y)});
}

void bindCurveCommands(py::class_<ScriptModel>& model)
{
    model
        .def(
            "add_line",
            [](ScriptModel& self, const Pnt2D& start, const Pnt2D& end) {
                return addWhole(self, CurveType::LINE, {start, end});
            },
            py::arg("start"), py::arg("end"), "Adds the line from start to end; returns its Curve.")
        .def(
            "add_polyline",
            [](ScriptModel& self, const std::vector<Pnt2D>& points) {
                return self.addCurve(CurveType::POLYLINE, points);
            },
            py::arg("points"),
            "Adds the polyline through the points (at least two); returns the new Curves: one, "
            "or its pieces in order when it crosses itself, as a drawn polyline is cut.")
        .def(
            "add_quad_bezier",
            [](ScriptModel& self, const Pnt2D& start, const Pnt2D& control, const Pnt2D& end) {
                return self.addCurve(CurveType::QUADBEZIER, {start, control, end});
            },
            py::arg("start"), py::arg("control"), py::arg("end"),
            "Adds the quadratic Bezier curve from start to end with its control point; returns "
            "the new Curves (pieces in order where it runs over itself).")
        .def(
            "add_cubic_bezier",
            [](ScriptModel& self, const Pnt2D& start, const Pnt2D& control1, const Pnt2D& control2,
               const Pnt2D& end) {
                return self.addCurve(CurveType::CUBICBEZIER, {start, control1, control2, end});
            },
            py::arg("start"), py::arg("control1"), py::arg("control2"), py::arg("end"),
            "Adds the cubic Bezier curve from start to end with its two control points; "
            "returns the new Curves (pieces in order where it crosses itself).")
        .def("add_circle", &addCircle, py::arg("center"), py::arg("radius"),
             "Adds the circle of the centre and radius, starting and ending at its point "
             "(cx + radius, cy); returns its Curve.")
        .def(
            "add_circle",
            [](ScriptModel& self, const Pnt2D& center, const Pnt2D& start) {
                return addWhole(self, CurveType::CIRCLE, {center, start});
            },
            py::arg("center"), py::arg("start"),
            "Adds the circle of the centre through start, where it starts and ends; returns its "
            "Curve.")
        .def(
            "add_arc",
            [](ScriptModel& self, const Pnt2D& center, const Pnt2D& start, const Pnt2D& end) {
                return addWhole(self, CurveType::CIRCLEARC, {center, start, end});
            },
            py::arg("center"), py::arg("start"), py::arg("end"),
            "Adds the circle arc of the centre from start counter-clockwise to the direction of "
            "end (the arc ends on its circle); returns its Curve.");
}

void bindModelCommands(py::class_<ScriptModel>& model)
{
    model
        .def(
            "delete",
            [](ScriptModel& self, const py::handle& entities) {
                const Entities given = entitiesOf(entities, "a Curve or a Region");
                self.remove(given.curves, given.regions);
            },
            py::arg("entities"),
            "Deletes the curves, with the regions they bound, and the regions (one entity or "
            "an iterable of them).")
        .def("intersect", &ScriptModel::intersect, py::arg("a"), py::arg("b"),
             "Cuts the two curves at all their common points; returns the Curves that now stand "
             "for them, in the model's order. The handles of a curve that was cut go stale, and "
             "the regions the cut curves bounded are dropped.")
        .def("join", &ScriptModel::join, py::arg("a"), py::arg("b"),
             "Merges two curves that meet end to end into one, when their kinds allow it; "
             "returns the new Curve (a and b go stale).")
        .def(
            "create_region",
            [](ScriptModel& self, const py::handle& curves) {
                return self.createRegion(curvesOf(curves));
            },
            py::arg("curves"),
            "Makes a region of curves that form closed chains: the one that encloses all the "
            "others is the outer boundary, the others its holes. Returns the new Region.")
        .def(
            "name",
            [](ScriptModel& self, const py::handle& entities, const std::string& text) {
                const Entities given = entitiesOf(entities, "a Curve or a Region");
                self.name(given.curves, given.regions, text);
            },
            py::arg("entities"), py::arg("text"),
            "Gives the curves and regions the name (\"\" removes it). Names become the physical "
            "groups of the exports.")
        .def(
            "subdivide",
            [](ScriptModel& self, const py::handle& curves, std::optional<int> count, double ratio,
               std::optional<double> elementSize) {
                if (count.has_value() == elementSize.has_value())
                    throw py::type_error("subdivide takes a count or an element_size, not both");
                if (count)
                    self.subdivide(curvesOf(curves), *count, ratio);
                else
                    self.subdivideBySize(curvesOf(curves), *elementSize, ratio);
            },
            py::arg("curves"), py::arg("count") = py::none(), py::arg("ratio") = 1.0, py::kw_only(),
            py::arg("element_size") = py::none(),
            "Subdivides the curves into count parts each, or into parts of about element_size; "
            "ratio is the size of the last part over the first. A polyline's corners are always "
            "subdivision points, so a curve may get more parts. The regions of the curves lose "
            "their meshes.")
        .def(
            "mesh",
            [](ScriptModel& self, const py::handle& regions, const std::string& generator,
               double minimumAngle, double elementSize) {
                warnOfMeshes(self.mesh(regionsOf(regions), generatorCodeOf(generator),
                                       {minimumAngle, elementSize}));
            },
            py::arg("regions"), py::arg("generator"), py::kw_only(),
            py::arg("minimum_angle") = MeshSettings{}.minimumAngle,
            py::arg("element_size") = MeshSettings{}.elementSize,
            ("Meshes the regions, in the model's order, over their curves' subdivisions, with "
             "the generator: " +
             generatorList() +
             ". minimum_angle (degrees) is kept by \"quality_triangles\"; element_size caps the "
             "element size of \"quality_triangles\" and \"quadrilaterals\" (0: from the "
             "boundary spacing). At the first region the generator does not suit it raises "
             "karvel.Error; the regions before it stay meshed. A note on the meshes made comes "
             "as a karvel.MeshWarning.")
                .c_str());
}

void bindFileCommands(py::class_<ScriptModel>& model)
{
    model
        .def_static(
            "open",
            [](const std::filesystem::path& path) { return ScriptModel::open(path.string()); },
            py::arg("path"),
            "Reads a saved model (.karvel) and returns it; a damaged file raises karvel.Error.")
        .def(
            "save",
            [](const ScriptModel& self, const std::filesystem::path& path) {
                self.save(path.string());
            },
            py::arg("path"), "Writes the model to a model file (.karvel).")
        .def(
            "export",
            [](ScriptModel& self, const std::filesystem::path& path) {
                self.exportMesh(path.string());
            },
            py::arg("path"),
            "Writes the meshes of the meshed regions as one mesh, in the format of the path's "
            "extension: .msh (Gmsh MSH 4.1), .vtu (VTK XML) or .svg (a picture).")
        .def(
            "mesh_arrays",
            [](const ScriptModel& self) { return meshArraysObject(self.meshArrays()); },
            "The meshes of the meshed regions as numpy arrays (a karvel.MeshArrays), the same "
            "mesh that export writes to a .msh file.");
}

void bindModel(py::module_& module)
{
    py::class_<ScriptModel> model(module, "Model", MODEL_DOC);
    model.def(py::init<>(), "A new, empty model.")
        .def_property_readonly("curves", &ScriptModel::curves, "The model's curves, in its order.")
        .def_property_readonly("regions", &ScriptModel::regions,
                               "The model's regions, in its order.")
        .def("__repr__", [](const ScriptModel& self) {
            return "<karvel.Model: " + std::to_string(self.curves().size()) + " curves, " +
                   std::to_string(self.regions().size()) + " regions>";
        });
    bindCurveCommands(model);
    bindModelCommands(model);
    bindFileCommands(model);
}

} // namespace

PYBIND11_MODULE(karvel, module)
{
    module.doc() = MODULE_DOC;
    py::register_exception<ScriptError>(module, "Error").attr("__doc__") = ERROR_DOC;
    addMeshWarningType(module);
    addMeshArraysType(module);
    py::list generators;
    for (const ScriptModel::GeneratorName& generator : ScriptModel::generatorNames())
        generators.append(generator.name);
    module.attr("GENERATORS") = py::tuple(generators);
    bindCurve(module);
    bindRegion(module);
    bindModel(module);
}
