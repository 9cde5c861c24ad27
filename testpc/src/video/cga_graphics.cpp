/*
 * Decodes and edits CGA graphics memory, where pixels of one or two bits are packed into bytes.
 * The picture and the visible ranges follow a start offset, while the pixel functions count from
 * the beginning of memory and go by the mode's layout. No state is kept here; callers pass in
 * memory and registers.
 */
#include "video/cga_graphics.h"

#include "video/colours.h"

namespace testpc {

void CgaPicture(const uint8_t* memory, uint32_t mask, uint32_t origin, uint8_t modeControl, uint8_t colourSelect,
                Picture& picture) {
    const bool high = modeControl & kCgaHighResolution;
    const int bits = high ? 1 : 2;
    IndexFrame& f = picture.frame;
    f.width = high ? 640 : 320;
    f.height = 200;
    f.pixels.assign(size_t(f.width) * f.height, 0);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            // The mask wraps addresses past the end to the start, so it must be a power of two
            // less one.
            uint8_t byte = memory[(origin + CgaByte(x, y, bits)) & mask];
            f.pixels[size_t(y) * f.width + x] = uint8_t((byte >> CgaShift(x, bits)) & ((1 << bits) - 1));
        }
    picture.colours.fill(0);
    if (high) {
        picture.colours[1] = CgaColour(colourSelect & 0x0F);  // foreground on black
    } else {
        // Background from bits 0-3; bit 4 brightens, bit 5 picks cyan/magenta/white
        // over green/red/brown; the black-and-white bit gives cyan/red/white.
        const int bright = (colourSelect & 0x10) ? 8 : 0;
        const int* set;
        static constexpr int kGreenRedBrown[3] = {2, 4, 6}, kCyanMagentaWhite[3] = {3, 5, 7}, kCyanRedWhite[3] = {3, 4, 7};
        set = (modeControl & kCgaBlackWhite) ? kCyanRedWhite : (colourSelect & 0x20) ? kCyanMagentaWhite : kGreenRedBrown;
        picture.colours[0] = CgaColour(colourSelect & 0x0F);
        // With colour select 30h, indexes 1 to 3 become colours 11, 13 and 15.
        for (int i = 0; i < 3; ++i) picture.colours[size_t(i + 1)] = CgaColour(set[i] + bright);
    }
    if (!(modeControl & kCgaVideoEnable)) picture.colours.fill(0);
}

void CgaVisible(uint32_t origin, uint32_t size, std::vector<AddressRange>& out) {
    for (uint32_t bank : {0u, 0x2000u}) {
        // Each bank shows 8000 bytes. With origin 1000h and size 4000h the second runs from 3000h
        // to 4F40h, so it splits into 3000h-4000h and 0-F40h.
        uint32_t begin = (origin + bank) % size, end = begin + 8000;
        if (end <= size) {
            out.push_back({begin, end});
        } else {
            out.push_back({begin, size});
            out.push_back({0, end - size});
        }
    }
}

void CgaPutPixel(uint8_t* memory, Layout layout, int x, int y, uint8_t colour) {
    // Coordinates are not checked here, so the caller must do it. Any layout but Cga4 is taken as
    // one bit per pixel.
    const int bits = layout == Layout::Cga4 ? 2 : 1, shift = CgaShift(x, bits), ones = (1 << bits) - 1;
    uint8_t& byte = memory[CgaByte(x, y, bits)];
    const uint8_t value = uint8_t((colour & ones) << shift), mask = uint8_t(ones << shift);
    // XOR with the same colour twice restores the pixel: 83h turns 2 into 1, then back into 2.
    byte = (colour & 0x80) ? uint8_t(byte ^ value) : uint8_t((byte & ~mask) | value);
}

uint8_t CgaGetPixel(const uint8_t* memory, Layout layout, int x, int y) {
    const int bits = layout == Layout::Cga4 ? 2 : 1;
    return uint8_t((memory[CgaByte(x, y, bits)] >> CgaShift(x, bits)) & ((1 << bits) - 1));
}

}  // namespace testpc
