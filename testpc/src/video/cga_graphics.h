// The CGA's graphics: 16 KiB at B8000h, even lines from 0 and odd lines from
// 2000h, 80 bytes a line; 320x200 at 2 bits or 640x200 at 1 bit a pixel. The
// mode control register (3D8h) and colour select register (3D9h) decide the
// colours. The MCGA shares this model.
#pragma once

#include <cstdint>

#include "video/adapter.h"

namespace testpc {

enum CgaModeControl : uint8_t {
    kCgaText80 = 0x01, kCgaGraphics = 0x02, kCgaBlackWhite = 0x04, kCgaVideoEnable = 0x08,
    kCgaHighResolution = 0x10, kCgaBlink = 0x20,
};

// The mode control values the IBM BIOS writes for modes 0 to 7.
constexpr uint8_t kCgaModeControl[8] = {0x2C, 0x28, 0x2D, 0x29, 0x2A, 0x2E, 0x1E, 0x29};

// Byte offset in the 16 KiB of pixel (x, y); bits is 1 or 2 a pixel.
constexpr uint32_t CgaByte(int x, int y, int bits) {
    return uint32_t(y & 1) * 0x2000 + uint32_t(y >> 1) * 80 + uint32_t(x * bits / 8);
}
constexpr int CgaShift(int x, int bits) { return (8 / bits - 1 - x % (8 / bits)) * bits; }

// The picture the registers show from memory (16 KiB, `mask` wraps offsets),
// starting at byte `origin`.
void CgaPicture(const uint8_t* memory, uint32_t mask, uint32_t origin, uint8_t modeControl, uint8_t colourSelect,
                Picture& picture);
void CgaVisible(uint32_t origin, uint32_t size, std::vector<AddressRange>& out);
// The BIOS's pixel access in modes 4-6 (colour bit 7 XORs); memory is the 16 KiB at B8000h.
void CgaPutPixel(uint8_t* memory, Layout layout, int x, int y, uint8_t colour);
uint8_t CgaGetPixel(const uint8_t* memory, Layout layout, int x, int y);

}  // namespace testpc
