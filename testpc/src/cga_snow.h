// What the CGA snow watch remembers between the status reads and the text
// writes of a program (cga_snow.cpp).
#pragma once

#include <cstdint>

namespace testpc {

struct CgaSnow {
    uint64_t writes = 0;       // text writes that showed as snow
    bool retraceSeen = false;  // the last status read found a retrace not yet written in
    uint64_t retraceSeenAt = 0;
};

}  // namespace testpc
