// Where the programs of the soak tests lie in the build.
#pragma once
#include "popup_rig.h"

namespace rig {
inline const Paths kPaths{GLANCE_EXE, GLANCE_MAP, SOAK_EXE, SOAK_MAP};
}
