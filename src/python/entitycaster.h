#ifndef ENTITYCASTER_H
#define ENTITYCASTER_H

#include "python/scriptmodel.h"

#include <pybind11/pybind11.h>

#include <vector>

// The entities a command takes: one Curve or Region, or an iterable of them;
// the command's kinds of entity only.
template <bool takesCurves, bool takesRegions> struct EntityList {
    std::vector<CurveHandle> curves;
    std::vector<RegionHandle> regions;
};

using CurveList = EntityList<true, false>;
using RegionList = EntityList<false, true>;
using CurveAndRegionList = EntityList<true, true>;

namespace pybind11::detail {

template <bool takesCurves, bool takesRegions>
struct type_caster<EntityList<takesCurves, takesRegions>> {
    using List = EntityList<takesCurves, takesRegions>;
    PYBIND11_TYPE_CASTER(List,
                         const_name<takesCurves && takesRegions>(
                             const_name("karvel.Curve | karvel.Region | Iterable[karvel.Curve | "
                                        "karvel.Region]"),
                             const_name<takesCurves>("karvel.Curve | Iterable[karvel.Curve]",
                                                     "karvel.Region | Iterable[karvel.Region]")));

    // An iterator or generator can be gone through once: it is taken in the
    // second pass over the arguments, the one that may convert.
    bool load(handle source, bool convert)
    {
        value = {};
        if (add(source))
            return true;
        if (!isinstance<iterable>(source) || isinstance<str>(source) ||
            (!convert && !isinstance<sequence>(source)))
            return false;
        for (const handle item : source)
            if (!add(item))
                return false;
        return true;
    }

  private:
    bool add(handle item)
    {
        if (takesCurves && isinstance<CurveHandle>(item))
            value.curves.push_back(item.cast<CurveHandle>());
        else if (takesRegions && isinstance<RegionHandle>(item))
            value.regions.push_back(item.cast<RegionHandle>());
        else
            return false;
        return true;
    }
};

} // namespace pybind11::detail

#endif
