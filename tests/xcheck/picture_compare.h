// Pictures of one mode from different machines, compared at the mode's own
// size and up to the levels by which each machine expands a 6-bit DAC value.
#pragma once
#include <cstdint>
#include <string>

#include "picture.h"

namespace xcheck {

// Every machine here makes 8 bits of a 6-bit level v as 4v plus 0 to 3
// (v << 2 | v >> 4, v * 255 / 63 rounded, ...): the same level is the same
// top six bits.
constexpr bool SameLevel(uint8_t a, uint8_t b) { return (a >> 2) == (b >> 2); }

// What one of the two pictures can show: 6-bit levels in every channel, or
// (a machine that draws through a 16-bit RGB 5:6:5 surface) the top five of
// them in red and blue.
enum class Depth { Dac6, Rgb565 };

constexpr bool SamePixel(const uint8_t* a, const uint8_t* b, Depth depth) {
    if (depth == Depth::Rgb565)
        return (a[0] >> 3) == (b[0] >> 3) && SameLevel(a[1], b[1]) && (a[2] >> 3) == (b[2] >> 3);
    return SameLevel(a[0], b[0]) && SameLevel(a[1], b[1]) && SameLevel(a[2], b[2]);
}

struct Sampled {
    bool ok = false;
    std::string problem;  // why not: a size that is no multiple, a block that is not one colour
    Picture picture;
};

// A shot that shows each pixel of a width x height mode as a block of
// identical pixels (emulators double 200-line and 320-wide modes), as one
// pixel each.
Sampled SampleAtModeSize(const Picture& shot, uint32_t width, uint32_t height);

struct Difference {
    uint64_t pixels = 0;           // pixels whose colour differs
    uint32_t firstX = 0, firstY = 0;
};

// Both pictures must have the same size.
Difference Compare(const Picture& a, const Picture& b, Depth depth = Depth::Dac6);

// a, b and a map of the differing pixels (white on a dimmed a), side by side.
Picture DiffPicture(const Picture& a, const Picture& b, Depth depth = Depth::Dac6);

}  // namespace xcheck
