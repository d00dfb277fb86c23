// The Python module karvel: the model's commands for scripts.

#include "python/mesharrays.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

namespace py = pybind11;

PYBIND11_MODULE(karvel, module)
{
    module.doc() = "Karvel's geometric model and meshes, for scripts.";
}
