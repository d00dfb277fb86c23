# Finds the Triangle mesh generator (Debian's libtriangle-dev) and provides
# the imported target Triangle::triangle.
find_path(Triangle_INCLUDE_DIR triangle.h)
find_library(Triangle_LIBRARY NAMES triangle)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Triangle REQUIRED_VARS Triangle_LIBRARY Triangle_INCLUDE_DIR)

if(Triangle_FOUND AND NOT TARGET Triangle::triangle)
  add_library(Triangle::triangle UNKNOWN IMPORTED)
  set_target_properties(Triangle::triangle PROPERTIES
    IMPORTED_LOCATION "${Triangle_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${Triangle_INCLUDE_DIR}")
endif()
mark_as_advanced(Triangle_INCLUDE_DIR Triangle_LIBRARY)
