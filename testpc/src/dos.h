// The DOS kernel's data in its own segment (kDosSegment), as DOS's files and
// console services hand it to programs.
#pragma once

#include <cstdint>

namespace testpc {

constexpr uint16_t kDeviceHeader = 0x0040;  // block device header handed to INT 24h in BP:SI
constexpr uint16_t kPrnHeader = 0x0060;     // character device header of PRN

}  // namespace testpc
