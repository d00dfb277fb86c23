// The Python module karvel: the model's commands for scripts, on the core's
// one command interface (ModelDocument).

#include "python/bindings.h"
#include "python/entitycaster.h"
#include "python/mesharraystype.h"
#include "python/pointcaster.h"
#include "python/scriptmodel.h"

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace py = pybind11;

namespace {

// The module docstring shown by help(karvel); its example runs the commands defined below.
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
Commands that take entities take one or an iterable of them.

Curves and regions are handles (karvel.Curve, karvel.Region) that stay
valid while their entity is in the model. delete removes entities;
intersect and join replace the curves they cut or merge by new ones, which
they return; a command that changes a region's curves drops the region. A
handle whose entity is gone raises karvel.Error when it is used.)";

const char* const MODEL_DOC = R"(A model: curves and the regions made of them, with their meshes.

Model() is a new, empty model; Model.open(path) reads a saved one. Curves
and regions are listed in the model's order, the order of the file and of
the exports (region k of the list is "region_<k+1>" in a .msh file).)";

// The docstring of karvel.Error, the Python exception that thrown ScriptErrors become.
const char* const ERROR_DOC = R"(A command was refused, or a handle whose entity is gone was used.

The message is the text the window's "Attention" box shows for the same
command. The model is unchanged, but for Model.mesh: the regions meshed
before the one refused keep their meshes.)";

const char* const MESH_WARNING_DOC = R"(The meshes were made but differ from what was asked.

For example the quadrilateral generator gives a boundary loop with an odd
number of edges one triangle. The message is the note the window shows.)";

// One table serves both directions: script name to generator code for mesh(), and code to name for
// reprs and Region.generator. Its order is the order of karvel.GENERATORS and of the list in the
// unknown-generator message.
struct GeneratorName {
    const char* name;
    int code;
};

const std::vector<GeneratorName>& generatorNames()
{
    static const std::vector<GeneratorName> names = {
        {"delaunay", MeshGenerator::DELAUNAY_TRIANGULATION},
        {"bilinear", MeshGenerator::TRANSFIN_BILINEAR},
        {"trilinear", MeshGenerator::TRANSFIN_TRILINEAR},
        {"quality_triangles", MeshGenerator::QUALITY_TRIANGLES},
        {"quadrilaterals", MeshGenerator::QUADRILATERALS}};
    return names;
}

std::string generatorList()
{
    // Quotes and comma-separates the names. The first name gets no leading comma, as in
    // "delaunay", "bilinear" and so on.
    std::string list;
    for (const GeneratorName& generator : generatorNames())
        list += (list.empty() ? "\"" : ", \"") + std::string(generator.name) + "\"";
    return list;
}

int generatorCode(const std::string& name)
{
    for (const GeneratorName& generator : generatorNames())
        if (name == generator.name)
            return generator.code;
    // An unknown name raises ValueError listing every known name. Because this runs while mesh's
    // arguments are evaluated, the model is not touched.
    throw py::value_error("Unknown mesh generator \"" + name + "\"; the generators are " +
                          generatorList() + ".");
}

void warnOfMeshes(const std::string& note)
{
    // An empty note means the meshes are as asked, and no warning is issued.
    if (note.empty())
        return;
    // The warning class is looked up on the imported module, where PYBIND11_MODULE stored it when
    // the module was first loaded.
    const py::object warning = py::module_::import("karvel").attr("MeshWarning");
    // PyErr_WarnEx returns nonzero when a warnings filter turns the warning into an error.
    // Rethrowing the pending Python error lets Python see that exception.
    if (PyErr_WarnEx(warning.ptr(), note.c_str(), 1) != 0)
        throw py::error_already_set();
}

// A line, a circle or an arc never crosses itself, so it is added whole, as
// one curve.
CurveHandle addWhole(ScriptModel& model, CurveType kind, const std::vector<Pnt2D>& points)
{
    // front() takes the single curve that ScriptModel::addCurve returns for these kinds.
    return model.addCurve(kind, points).front();
}

CurveHandle addCircle(ScriptModel& model, const Pnt2D& center, double radius)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative radii.
    if (!(radius > 0.0))
        throw py::value_error("The radius must be a number greater than 0.");
    // The circle's start point lies on the positive x side of the centre. For example, centre (2,
    // 1) and radius 0.5 give start (2.5, 1).
    return addWhole(model, CurveType::CIRCLE, {center, Pnt2D(center.x + radius, center.y)});
}

void addCurveCommands(py::class_<ScriptModel>& model)
{
    // Each lambda packs its named points in the order ScriptModel::addCurve takes them for the
    // kind, which is also the order that Curve.points gives back.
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
                // The whole list from addCurve is returned, because a self-crossing polyline comes
                // back as several pieces.
                return self.addCurve(CurveType::POLYLINE, points);
            },
            py::arg("points"), R"(Adds the polyline through two or more points.

Returns a list of Curves: the polyline, or its pieces in order along it
when it crosses itself, cut at the crossings as a drawn polyline is.)")
        .def(
            "add_quad_bezier",
            [](ScriptModel& self, const Pnt2D& start, const Pnt2D& control, const Pnt2D& end) {
                return self.addCurve(CurveType::QUADBEZIER, {start, control, end});
            },
            py::arg("start"), py::arg("control"), py::arg("end"),
            R"(Adds the quadratic Bezier curve from start to end with its control point.

Returns a list of Curves: the curve, or its pieces in order along it where
it runs back over itself.)")
        .def(
            "add_cubic_bezier",
            [](ScriptModel& self, const Pnt2D& start, const Pnt2D& control1, const Pnt2D& control2,
               const Pnt2D& end) {
                return self.addCurve(CurveType::CUBICBEZIER, {start, control1, control2, end});
            },
            py::arg("start"), py::arg("control1"), py::arg("control2"), py::arg("end"),
            R"(Adds the cubic Bezier curve from start to end with its two control points.

Returns a list of Curves: the curve, or its pieces in order along it when
it crosses itself.)")
        .def("add_circle", &addCircle, py::arg("center"), py::arg("radius"),
             R"(Adds the circle of the centre and radius; returns its Curve.

The circle starts and ends at its point (cx + radius, cy).)")
        .def(
            "add_circle",
            [](ScriptModel& self, const Pnt2D& center, const Pnt2D& start) {
                // pybind11 tries the overloads in the order they are defined. add_circle((2, 1),
                // 0.5) matches the radius form, while a point as the second argument fails that
                // form's float conversion and reaches this one.
                return addWhole(self, CurveType::CIRCLE, {center, start});
            },
            py::arg("center"), py::arg("start"),
            "Adds the circle of the centre through start, where it starts and\nends; returns "
            "its Curve.")
        .def(
            "add_arc",
            [](ScriptModel& self, const Pnt2D& center, const Pnt2D& start, const Pnt2D& end) {
                // The arc's points go in as centre, start and end, the same order Curve.points
                // gives for an arc.
                return addWhole(self, CurveType::CIRCLEARC, {center, start, end});
            },
            py::arg("center"), py::arg("start"), py::arg("end"),
            R"(Adds the circle arc of the centre from start, counter-clockwise.

end gives the direction of the arc's end, which lies on its circle.
Returns its Curve.)");
}

void addEntityCommands(py::class_<ScriptModel>& model)
{
    model
        .def(
            "delete",
            [](ScriptModel& self, const CurveAndRegionList& entities) {
                // The entity caster has already split the argument into curves and regions, so one
                // call removes both kinds together.
                self.remove(entities.curves, entities.regions);
            },
            py::arg("entities"),
            "Deletes the curves, with the regions they bound, and the regions.")
        .def("intersect", &ScriptModel::intersect, py::arg("a"), py::arg("b"),
             R"(Cuts the two curves at all their common points.

Returns the Curves that now stand for the two, in the model's order: their
pieces, or a curve itself where nothing cut it. A curve that was cut is
gone, and so are the regions it bounded.)")
        .def("join", &ScriptModel::join, py::arg("a"), py::arg("b"),
             R"(Merges two curves that meet end to end into one new Curve.

Lines and polylines join with each other, Bezier curves with their own
kind where the tangents match, arcs of the same circle with each other.
a and b are gone, and so are the regions they bounded.)")
        .def(
            "create_region",
            [](ScriptModel& self, const CurveList& curves) {
                // CurveList accepts only Curve handles, so a Region passed here fails argument
                // conversion before the command runs.
                return self.createRegion(curves.curves);
            },
            py::arg("curves"), R"(Makes a region of curves that form closed loops; returns it.

The loop that encloses all the others is the region's outer boundary, the
others are its holes. Curves must meet only at their ends (intersect them
first).)")
        .def(
            "name",
            [](ScriptModel& self, const CurveAndRegionList& entities, const std::string& text) {
                // The same text is given to every entity passed, curves and regions alike.
                self.name(entities.curves, entities.regions, text);
            },
            py::arg("entities"), py::arg("text"),
            R"(Gives the curves and regions the name; "" removes their names.

Names become the physical groups of the exports. Several entities may
share a name.)");
}

void addMeshCommands(py::class_<ScriptModel>& model)
{
    model
        .def(
            "subdivide",
            [](ScriptModel& self, const CurveList& curves, std::optional<int> count, double ratio,
               std::optional<double> elementSize) {
                // Exactly one of count and element_size must be given. Both or neither raises
                // TypeError, so subdivide(c) alone is refused and subdivide(c, 4) subdivides by
                // count.
                if (count.has_value() == elementSize.has_value())
                    throw py::type_error("subdivide takes a count or an element_size, not both");
                // With the default ratio of 1.0, the parts are of equal size.
                if (count)
                    self.subdivide(curves.curves, *count, ratio);
                else
                    self.subdivideBySize(curves.curves, *elementSize, ratio);
            },
            py::arg("curves"), py::arg("count") = py::none(), py::arg("ratio") = 1.0, py::kw_only(),
            py::arg("element_size") = py::none(),
            R"(Subdivides each curve into count parts, or parts of about element_size.

ratio is the size of the last part over the first; the sizes change
linearly along the curve. A polyline's corners are always subdivision
points, so a curve may get more parts. The regions of the curves lose
their meshes.)")
        .def(
            "mesh",
            [](ScriptModel& self, const RegionList& regions, const std::string& generator,
               double minimumAngle, double elementSize) {
                // Both arguments are evaluated before mesh runs, so an unknown generator name
                // raises before any region is meshed. The note mesh returns is passed on as a
                // MeshWarning.
                warnOfMeshes(self.mesh(regions.regions, generatorCode(generator),
                                       {minimumAngle, elementSize}));
            },
            py::arg("regions"), py::arg("generator"), py::kw_only(),
            py::arg("minimum_angle") = MeshSettings{}.minimumAngle,
            py::arg("element_size") = MeshSettings{}.elementSize,
            R"(Meshes the regions over their curves' subdivisions, in the model's order.

generator is one of karvel.GENERATORS: "delaunay", "bilinear" (four
curves, opposite ones subdivided alike), "trilinear" (three curves
subdivided alike), "quality_triangles" or "quadrilaterals" (a loop of an
odd number of edges gives one triangle). minimum_angle (degrees, at most 33) is kept by
"quality_triangles"; element_size sizes the elements of
"quality_triangles" and "quadrilaterals" (0: from the boundary spacing).

At the first region the generator does not suit it raises karvel.Error;
the regions before it keep their new meshes. A note on the meshes made
comes as a karvel.MeshWarning.)");
}

void addFileCommands(py::class_<ScriptModel>& model)
{
    model
        .def_static(
            "open",
            [](const std::filesystem::path& path) { return ScriptModel::open(path.string()); },
            py::arg("path"),
            "Reads a saved model (.karvel) and returns it; a file that is not a\nsound model "
            "file raises karvel.Error.")
        .def(
            "save",
            [](const ScriptModel& self, const std::filesystem::path& path) {
                // pybind11's filesystem caster accepts str and os.PathLike objects. The path is
                // handed to the model as a string.
                self.save(path.string());
            },
            py::arg("path"), "Writes the model to a model file (.karvel).")
        .def(
            "export",
            [](ScriptModel& self, const std::filesystem::path& path) {
                // ScriptModel::exportMesh receives only the path string, whose extension the
                // docstring ties to the format.
                self.exportMesh(path.string());
            },
            py::arg("path"), R"(Writes the meshes of the meshed regions as one mesh.

The format follows the extension: .msh (Gmsh MSH 4.1), .vtu (VTK XML) or
.svg (a picture). Names become physical groups.)")
        .def(
            "import_dxf",
            [](ScriptModel& self, const std::filesystem::path& path) {
                // importDrawing returns the new curves together with a summary text of the import.
                ScriptModel::DrawingImport imported = self.importDrawing(path.string());
                // A UserWarning is raised only when the summary mentions skipped entities. A
                // filter that turns the warning into an error surfaces as that Python exception.
                if (imported.summary.find("skipped") != std::string::npos &&
                    PyErr_WarnEx(PyExc_UserWarning, imported.summary.c_str(), 1) != 0)
                    throw py::error_already_set();
                // Only the curves reach Python; the summary appears only through the warning.
                return imported.curves;
            },
            py::arg("path"), R"(Adds the curves of a DXF drawing, as if drawn, and returns them.

Lines, polylines (bulges as arcs), circles, arcs, splines (exact Bezier
pieces; rational or higher-degree ones and ellipses within 1e-6 of the
drawing's size) and the entities of inserted blocks; layers become names.
Entities that are not curves are skipped, and a UserWarning says how many
of each kind. A damaged drawing raises karvel.Error and adds nothing.)")
        .def(
            "export_drawing",
            [](const ScriptModel& self, const std::filesystem::path& path) {
                // Saving and drawing export take the model as const; exporting the mesh and
                // importing a drawing do not.
                self.exportDrawing(path.string());
            },
            py::arg("path"), "Writes the model's curves as a DXF drawing, their names as layers.")
        .def("mesh_arrays", &ScriptModel::meshArrays,
             R"(The meshes of the meshed regions as numpy arrays.

The same mesh that export writes to a .msh file, node for node; see
karvel.MeshArrays.)");
}

void addModelClass(py::module_& module)
{
    py::class_<ScriptModel> model(module, "Model", MODEL_DOC);
    model.def(py::init<>(), "A new, empty model.")
        .def_property_readonly("curves", &ScriptModel::curves, "The model's curves, in its order.")
        .def_property_readonly("regions", &ScriptModel::regions,
                               "The model's regions, in its order.")
        .def("__repr__", [](const ScriptModel& self) {
            // For example, a model with five curves and one region gives <karvel.Model: 5 curves,
            // 1 regions>.
            return "<karvel.Model: " + std::to_string(self.curves().size()) + " curves, " +
                   std::to_string(self.regions().size()) + " regions>";
        });
    // The commands are split into groups only to keep each function short; all of them are added
    // to the same class.
    addCurveCommands(model);
    addEntityCommands(model);
    addMeshCommands(model);
    addFileCommands(model);
}

} // namespace

// A code that is not in the table gives an empty string, which the handle bindings read as no
// generator.
std::string Bindings::generatorName(int code)
{
    for (const GeneratorName& generator : generatorNames())
        if (generator.code == code)
            return generator.name;
    return {};
}

PYBIND11_MODULE(karvel, module)
{
    module.doc() = MODULE_DOC;
    // register_exception creates karvel.Error as a Python exception class and translates a thrown
    // ScriptError into it, carrying the error's message.
    py::register_exception<ScriptError>(module, "Error").attr("__doc__") = ERROR_DOC;
    // PyErr_NewExceptionWithDoc returns a new reference to a subclass of UserWarning.
    // reinterpret_steal takes that reference over instead of adding another.
    module.attr("MeshWarning") = py::reinterpret_steal<py::object>(PyErr_NewExceptionWithDoc(
        "karvel.MeshWarning", MESH_WARNING_DOC, PyExc_UserWarning, nullptr));
    // GENERATORS is built from the same table as generatorCode, so every name it lists is accepted
    // by mesh().
    py::list generators;
    for (const GeneratorName& generator : generatorNames())
        generators.append(generator.name);
    module.attr("GENERATORS") = py::tuple(generators);
    // MeshArrays, Curve and Region are registered before Model, so the type names of Model's
    // methods that return them are known when those methods are defined and appear in their
    // signatures.
    Bindings::addMeshArrays(module);
    Bindings::addHandles(module);
    addModelClass(module);
}
