#include "palette.h"

const uint8_t kStandardColours[16 * 3] = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0x00, 0xAA, 0xAA,
    0xAA, 0x00, 0x00, 0xAA, 0x00, 0xAA, 0xAA, 0x55, 0x00, 0xAA, 0xAA, 0xAA,
    0x55, 0x55, 0x55, 0x55, 0x55, 0xFF, 0x55, 0xFF, 0x55, 0x55, 0xFF, 0xFF,
    0xFF, 0x55, 0x55, 0xFF, 0x55, 0xFF, 0xFF, 0xFF, 0x55, 0xFF, 0xFF, 0xFF,
};

const uint8_t kCgaPalettes[4][3] = {{2, 4, 6}, {10, 12, 14}, {3, 5, 7}, {11, 13, 15}};

namespace {

constexpr uint16_t kHeaderPalette = 16;
constexpr uint8_t kEndPaletteVersion = 5;
constexpr int32_t kEndPaletteDistance = -int32_t(kEndPaletteBytes + 1);
// ZSoft's CGA fields: byte 16 background << 4, byte 19 bit 6 palette, bit 5
// intensity (bit 7 the colour burst, which the BIOS sets by mode).
constexpr uint8_t kCgaPaletteBit = 0x40, kCgaIntensityBit = 0x20;
constexpr uint8_t kEgaLevelBits[4] = {0x00, 0x08, 0x01, 0x09};

__attribute__((noinline)) uint32_t Distance(const uint8_t* a, const uint8_t* b) {
    uint32_t sum = 0;
    for (uint8_t c = 0; c < 3; ++c) {
        int16_t d = int16_t(a[c] - b[c]);
        sum += uint32_t(d * d);
    }
    return sum;
}

const uint8_t* Standard(uint8_t n) { return kStandardColours + n * 3; }

}  // namespace

uint8_t NearestStandardColour(const uint8_t* rgb) {
    uint8_t best = 0;
    uint32_t bestDistance = 0xFFFFFFFF;
    for (uint8_t n = 0; n < 16; ++n) {
        uint32_t d = Distance(rgb, Standard(n));
        if (d < bestDistance) {
            bestDistance = d;
            best = n;
        }
    }
    return best;
}

__attribute__((noinline)) bool FirstIsBrighter(const uint8_t* c) {
    return c[0] + c[1] + c[2] > c[3] + c[4] + c[5];
}

bool ReadEndPalette(int16_t handle, uint8_t* colours) {
    return SeekSource(handle, kEndPaletteDistance, 2) && ReadSource(handle, colours, 1) == 1 &&
           colours[0] == kEndPaletteMarker &&
           ReadSource(handle, colours, kEndPaletteBytes) == int16_t(kEndPaletteBytes);
}

void SourceColours(const uint8_t* header, const PictureFormat& f, bool endPalette,
                   uint8_t* colours) {
    if (f.bitsPerPixel == 8) {
        if (endPalette && f.version == kEndPaletteVersion) return;
        for (uint16_t i = 0; i < 256; ++i, colours += 3) colours[0] = colours[1] = colours[2] = uint8_t(i);
        return;
    }
    const uint8_t* from = header + kHeaderPalette;
    bool oneColour = true;
    // Each triple as the one before it: all as the first.
    for (uint8_t i = 3; i < 48; ++i) oneColour = oneColour && from[i] == from[i - 3];
    if (f.version == 3 || oneColour) from = kStandardColours;
    __builtin_memcpy(colours, from, 48);
}

uint16_t EncodePalette(PaletteKind kind, uint16_t height, const uint8_t* header,
                       const uint8_t* colours, uint16_t count, uint8_t* out) {
    switch (kind) {
        case PaletteKind::Vga16:
        case PaletteKind::Vga256:
            count = uint16_t(count * 3);
            for (uint16_t i = 0; i < count; ++i) out[i] = uint8_t(colours[i] >> 2);
            return count;
        case PaletteKind::Ega:
            for (uint8_t i = 0; i < 16; ++i) {
                const uint8_t* c = colours + i * 3;
                uint8_t v;
                if (height == 200) {
                    // These modes read a register as RGBI: intensity in bit 4.
                    uint8_t n = NearestStandardColour(c);
                    v = uint8_t((n & 7) | (n & 8) << 1);
                } else {
                    // Bits 0-2 blue, green, red at 2/3; bits 3-5 at 1/3:
                    // a channel's 4 levels as its bits 0 and 3, red first.
                    v = 0;
                    for (uint8_t a = 0; a < 3; ++a) v = uint8_t(v << 1 | kEgaLevelBits[c[a] >> 6]);
                }
                out[i] = v;
            }
            out[16] = 0;  // border
            return 17;
        case PaletteKind::Cga4: {
            const uint8_t* h = header + kHeaderPalette;
            // Low nibble of byte 0, bytes 1 and 2, bits 0-4 of byte 3 all
            // 0 (read as one little-endian double word).
            uint32_t fields;
            __builtin_memcpy(&fields, h, 4);
            if ((fields & 0x1FFFFF0Fu) == 0) {
                out[0] = (h[3] & kCgaPaletteBit) ? 1 : 0;
                out[1] = uint8_t(h[0] >> 4 | ((h[3] & kCgaIntensityBit) ? 0x10 : 0));
                return 2;
            }
            // RGB triples: the background and the palette nearest to them.
            uint8_t best = 0;
            uint32_t bestDistance = 0xFFFFFFFF;
            for (uint8_t p = 0; p < 4; ++p) {
                uint32_t d = 0;
                for (uint8_t k = 0; k < 3; ++k)
                    d += Distance(colours + (k + 1) * 3, Standard(kCgaPalettes[p][k]));
                if (d < bestDistance) {
                    bestDistance = d;
                    best = p;
                }
            }
            out[0] = uint8_t(best >> 1);
            out[1] = uint8_t(NearestStandardColour(colours) | (best & 1) << 4);
            return 2;
        }
        case PaletteKind::Cga2: {
            // Colour 1 is drawn as the brighter of the two; black would hide
            // the picture.
            const uint8_t* c = colours;
            if (!FirstIsBrighter(c)) c += 3;
            uint8_t n = NearestStandardColour(c);
            out[0] = n ? n : 15;
            return 1;
        }
        default:
            return 0;
    }
}
