#ifndef BINDINGS_H
#define BINDINGS_H

#include <pybind11/pybind11.h>

#include <string>

// The parts of the module karvel, each adding its classes to the module.
namespace Bindings {

// karvel.Curve and karvel.Region.
void addHandles(pybind11::module_& module);
// karvel.MeshArrays, the named tuple of mesh_arrays().
void addMeshArrays(pybind11::module_& module);
// karvel.Model.
void addModel(pybind11::module_& module);

// The name of a mesh generator in scripts; empty for code 0 (no generator).
std::string generatorName(int code);

} // namespace Bindings

#endif
