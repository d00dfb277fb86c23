#ifndef POINTCASTER_H
#define POINTCASTER_H

#include "compgeom/pnt2d.h"

#include <pybind11/pybind11.h>

// A point from Python: any sequence of two numbers (a tuple, a list, a row of
// a numpy array); to Python: a tuple (x, y).
namespace pybind11::detail {

template <> struct type_caster<Pnt2D> {
    PYBIND11_TYPE_CASTER(Pnt2D, const_name("tuple[float, float]"));

    bool load(handle source, bool convert)
    {
        if (!isinstance<sequence>(source) || isinstance<str>(source) || isinstance<bytes>(source))
            return false;
        const auto coordinates = reinterpret_borrow<sequence>(source);
        if (coordinates.size() != 2)
            return false;
        make_caster<double> x;
        make_caster<double> y;
        if (!x.load(coordinates[0], convert) || !y.load(coordinates[1], convert))
            return false;
        value = Pnt2D(cast_op<double>(x), cast_op<double>(y));
        return true;
    }

    static handle cast(const Pnt2D& point, return_value_policy, handle)
    {
        return make_tuple(point.x, point.y).release();
    }
};

} // namespace pybind11::detail

#endif
