#include "video/colours.h"

namespace testpc {
namespace {

constexpr uint32_t kCga[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// CGA colour number of a 6-bit value read as RGBI (bit 4 intensity).
int RgbiIndex(uint8_t value) { return (value & 7) | ((value & 0x10) >> 1); }

Dac6 ToDac6(uint32_t rgb) {
    auto six = [](uint8_t c) { return uint8_t(c == 0xFF ? 0x3F : c == 0xAA ? 0x2A : c == 0x55 ? 0x15 : 0); };
    return {six(uint8_t(rgb >> 16)), six(uint8_t(rgb >> 8)), six(uint8_t(rgb))};
}

// The VGA's 256-colour default palette after the 16 CGA colours: a grey ramp,
// then nine rings of 24 hues (three saturations at three intensities). Each
// ring walks blue, magenta, red, yellow, green, cyan with these five levels.
constexpr uint8_t kGreys[16] = {0x00, 0x05, 0x08, 0x0B, 0x0E, 0x11, 0x14, 0x18,
                                0x1C, 0x20, 0x24, 0x28, 0x2D, 0x32, 0x38, 0x3F};
constexpr uint8_t kRingLevels[9][5] = {
    {0x00, 0x10, 0x1F, 0x2F, 0x3F}, {0x1F, 0x27, 0x2F, 0x37, 0x3F}, {0x2D, 0x31, 0x36, 0x3A, 0x3F},
    {0x00, 0x07, 0x0E, 0x15, 0x1C}, {0x0E, 0x11, 0x15, 0x18, 0x1C}, {0x14, 0x16, 0x18, 0x1A, 0x1C},
    {0x00, 0x04, 0x08, 0x0C, 0x10}, {0x08, 0x0A, 0x0C, 0x0E, 0x10}, {0x0B, 0x0C, 0x0D, 0x0F, 0x10},
};

Dac6 RingEntry(const uint8_t* level, int hue) {
    int segment = hue / 4, k = hue % 4;
    uint8_t up = level[k], down = level[4 - k], lo = level[0], hi = level[4];
    switch (segment) {
        case 0: return {up, lo, hi};    // blue to magenta
        case 1: return {hi, lo, down};  // magenta to red
        case 2: return {hi, up, lo};    // red to yellow
        case 3: return {down, hi, lo};  // yellow to green
        case 4: return {lo, hi, up};    // green to cyan
        default: return {lo, down, hi}; // cyan to blue
    }
}

}  // namespace

uint32_t CgaColour(int index) { return kCga[index & 15]; }

uint32_t EgaColour(uint8_t v) {
    auto channel = [&](int primary, int secondary) {
        return uint32_t(((v >> primary) & 1) * 0xAA + ((v >> secondary) & 1) * 0x55);
    };
    return channel(2, 5) << 16 | channel(1, 4) << 8 | channel(0, 3);
}

uint32_t RgbiColour(uint8_t value) { return kCga[RgbiIndex(value)]; }

uint32_t MonoColour(uint8_t value) {
    uint32_t level = ((value >> 3) & 1) * 0xAA + ((value >> 4) & 1) * 0x55;
    return level << 16 | level << 8 | level;
}

uint8_t DacLevel(uint8_t v) { return uint8_t((unsigned(v & 0x3F) * 255 + 31) / 63); }

uint32_t DacColour(Dac6 c) { return uint32_t(DacLevel(c.r)) << 16 | uint32_t(DacLevel(c.g)) << 8 | DacLevel(c.b); }

Dac6 DefaultDac64(DacSet set, int index) {
    uint8_t v = uint8_t(index & 0x3F);
    switch (set) {
        case DacSet::Ega: return ToDac6(EgaColour(v));
        case DacSet::Rgbi: return ToDac6(RgbiColour(v));
        case DacSet::Mono: {
            // Video and intensity each add a step: 00h, 2Ah, 3Fh.
            int steps = ((v >> 3) & 1) + ((v >> 4) & 1);
            uint8_t level = steps == 0 ? 0 : steps == 1 ? 0x2A : 0x3F;
            return {level, level, level};
        }
    }
    return {0, 0, 0};
}

Dac6 DefaultDac256(int index) {
    if (index < 16) return ToDac6(kCga[index]);
    if (index < 32) return {kGreys[index - 16], kGreys[index - 16], kGreys[index - 16]};
    if (index < 248) return RingEntry(kRingLevels[(index - 32) / 24], (index - 32) % 24);
    return {0, 0, 0};
}

}  // namespace testpc
