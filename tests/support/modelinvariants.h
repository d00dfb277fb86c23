// The model checker moved to the core; this header forwards to it for the
// sources that still include it here.
#include "checks/modelinvariants.h"
