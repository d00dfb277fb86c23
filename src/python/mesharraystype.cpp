/*
 * Turns MeshArrays into a Python karvel.MeshArrays of numpy arrays. addMeshArrays builds that
 * named tuple type from the fields() table and stores it on the module. Each later conversion
 * looks the type up again in the karvel module and fills it with arrays copied from the vectors.
 * So addMeshArrays must have run on karvel before the first conversion, and the caster's arguments
 * must follow the order of fields().
 */
#include "python/mesharraystype.h"

#include "python/bindings.h"

#include <pybind11/numpy.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace py = pybind11;

namespace {

const char* const MESH_ARRAYS_DOC = R"(The model's meshes as numpy arrays, for a solver.

They hold the mesh that Model.export writes to a .msh file, node for node
and element for element: the meshes of all meshed regions as one mesh, in
which a node on a curve that two regions share is one node. Indices count
from 0: node indices into nodes, region indices into Model.regions, curve
indices into Model.curves. Each element kind has its own array, so that a
solver reads whole blocks of one kind.)";

struct FieldDoc {
    const char* name;
    const char* doc;
};

// One table gives both the tuple's field names and their docstrings. Its order fixes the tuple's
// positions, which cast fills positionally.
const std::vector<FieldDoc>& fields()
{
    // A function-local static, built on the first call and shared by both loops of addMeshArrays.
    static const std::vector<FieldDoc> all = {
        {"nodes", "float64 array (n, 2): x and y of every node."},
        {"triangles", "int64 array (t, 3): each triangle's nodes, counter-clockwise."},
        {"triangle_regions", "int64 array (t,): each triangle's region index."},
        {"quadrilaterals", "int64 array (q, 4): each quadrilateral's nodes, counter-clockwise."},
        {"quadrilateral_regions", "int64 array (q,): each quadrilateral's region index."},
        {"lines", "int64 array (e, 2): the boundary edges of the meshed regions,\n"
                  "along each curve from its start to its end."},
        {"line_curves", "int64 array (e,): each boundary edge's curve index."},
        {"region_groups", "dict: the physical groups of regions of the .msh file, in its\n"
                          "order: a region name (region_<k> for unnamed region k - 1)\n"
                          "and an int64 array of the group's region indices."},
        {"curve_groups", "dict: the physical groups of curves of the .msh file, in its\n"
                         "order: a curve name (segment_<k> for unnamed curve k - 1) and\n"
                         "an int64 array of the group's curve indices."}};
    return all;
}

template <typename Value>
py::array_t<Value> tableArray(const std::vector<Value>& values, py::ssize_t columns)
{
    // Rows come from integer division by the column count: 6 node coordinates with 2 columns give
    // a (3, 2) array. An empty vector still gives a 2-D (0, columns) array.
    py::array_t<Value> array({static_cast<py::ssize_t>(values.size()) / columns, columns});
    // A new array_t is C-contiguous, so the flat vector's values land row by row.
    std::copy(values.begin(), values.end(), array.mutable_data());
    return array;
}

py::array_t<std::int64_t> indexArray(const std::vector<std::int64_t>& values)
{
    py::array_t<std::int64_t> array(static_cast<py::ssize_t>(values.size()));
    std::copy(values.begin(), values.end(), array.mutable_data());
    return array;
}

py::dict groupDict(const std::vector<std::pair<std::string, std::vector<std::int64_t>>>& named)
{
    py::dict dict;
    // Python dicts keep insertion order, so the groups stay in the export's order. A repeated name
    // would keep only its last group.
    for (const auto& [name, members] : named)
        dict[py::str(name)] = indexArray(members);
    return dict;
}

} // namespace

namespace pybind11::detail {

handle type_caster<MeshArrays>::cast(const MeshArrays& arrays, return_value_policy, handle)
{
    // Importing an already imported module returns it from sys.modules, so this is a lookup of the
    // type that addMeshArrays stored.
    const object type = module_::import("karvel").attr("MeshArrays");
    // release hands the new tuple's reference to pybind11, which passes it on to Python.
    return type(tableArray(arrays.nodes, 2), tableArray(arrays.triangles, 3),
                indexArray(arrays.triangleRegions), tableArray(arrays.quadrilaterals, 4),
                indexArray(arrays.quadrilateralRegions), tableArray(arrays.lines, 2),
                indexArray(arrays.lineCurves), groupDict(arrays.regionGroups),
                groupDict(arrays.curveGroups))
        .release();
}

} // namespace pybind11::detail

// A named tuple, so that a solver may unpack it or read it by field name.
void Bindings::addMeshArrays(py::module_& module)
{
    py::list names;
    for (const FieldDoc& field : fields())
        names.append(field.name);
    // The names list comes from fields(), so the tuple has one position per table entry, in the
    // same order.
    py::object type = py::module_::import("collections").attr("namedtuple")("MeshArrays", names);
    // Without this, the generated type would report the collections module as its home.
    type.attr("__module__") = "karvel";
    type.attr("__doc__") = MESH_ARRAYS_DOC;
    for (const FieldDoc& field : fields())
        type.attr(field.name).attr("__doc__") = field.doc;
    module.attr("MeshArrays") = type;
}
