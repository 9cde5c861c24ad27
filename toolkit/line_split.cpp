#include "line_split.h"

namespace {
constexpr char kCarriageReturn = 0x0D;
constexpr char kEndOfFileMark = 0x1A;
}

LineEnd SplitLine(const char* bytes, uint16_t count) {
    LineEnd end{count, 0};
    for (uint16_t k = 0; k < count; ++k) {
        if (bytes[k] == kCarriageReturn) {
            // Resume after the CR and the byte behind it, whatever that is.
            end = LineEnd{k, int32_t(k) + 2 - count};
            break;
        }
    }
    if (end.length > 0 && bytes[end.length - 1] == kEndOfFileMark) --end.length;
    return end;
}
