#ifndef MESHARRAYSTYPE_H
#define MESHARRAYSTYPE_H

#include "python/mesharrays.h"

#include <pybind11/pybind11.h>

// The mesh tables to Python: a karvel.MeshArrays of numpy arrays.
namespace pybind11::detail {

template <> struct type_caster<MeshArrays> {
    PYBIND11_TYPE_CASTER(MeshArrays, const_name("karvel.MeshArrays"));

    bool load(handle, bool) { return false; }
    static handle cast(const MeshArrays& arrays, return_value_policy, handle);
};

} // namespace pybind11::detail

#endif
