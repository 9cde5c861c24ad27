#include "frame_style.h"

namespace {
constexpr FrameCharacters kFrameStyles[] = {
    {0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9},  // 1 single line
    {0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC},  // 2 double line
    {0xCD, 0xB3, 0xD5, 0xB8, 0xD4, 0xBE},  // 3 double horizontal, single vertical
    {0xC4, 0xBA, 0xD6, 0xB7, 0xD3, 0xBD},  // 4 single horizontal, double vertical
};
constexpr uint8_t kStyleCount = sizeof kFrameStyles / sizeof kFrameStyles[0];
}  // namespace

FrameCharacters FrameStyle(int16_t style) {
    uint8_t n = uint8_t(style);
    if (n >= 1 && n <= kStyleCount) return kFrameStyles[n - 1];
    return FrameCharacters{n, n, n, n, n, n};
}
