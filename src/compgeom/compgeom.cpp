#include "compgeom/compgeom.h"
