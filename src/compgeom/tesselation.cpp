#include "compgeom/tesselation.h"
