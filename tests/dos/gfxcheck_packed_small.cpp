// CGA (interleaved even and odd rows at B800h) and Hercules (four
// interleaved banks, two pages) pictures, packed from pixelRow.
#include "gfxcheck.h"

namespace gfx {
namespace {
constexpr uint16_t kCgaMemory = 0xB800;
// Page 1 shares its segment with the CGA memory, and the pages lie 0x800 paragraphs, or 32 KB,
// apart.
constexpr uint16_t kHerculesPage0 = 0xB000, kHerculesPage1 = 0xB800;
constexpr uint16_t kHerculesCrtc = 0x3B4, kHerculesMode = 0x3B8, kHerculesConfig = 0x3BF;
constexpr uint8_t kHercGraphics = 0x02, kHercVideoOn = 0x08, kHercBlink = 0x20, kHercPage1 = 0x80;
constexpr uint8_t kHercAllowBothPages = 0x03;
constexpr uint8_t kHercGraphicsCrtc[12] = {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02,
                                           0x57, 0x57, 0x02, 0x03, 0x00, 0x00};
constexpr uint8_t kHercTextCrtc[12] = {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06,
                                       0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C};
constexpr uint16_t kHercWidth = 720, kHercHeight = 348, kHercPitch = 90;

uint8_t packed[90];

// pixelRow packed with `bits` bits a pixel, leftmost pixel in the high bits.
void Pack(uint16_t width, uint8_t bits) {
    // One bit a pixel gives 8 pixels a byte, two bits give 4. A 720-pixel row at one bit fills all
    // 90 bytes of packed, so a wider one would overrun it.
    uint8_t perByte = uint8_t(8 / bits);
    for (uint16_t i = 0; i < width / perByte; ++i) {
        uint8_t byte = 0;
        // Pixels are not masked, so each must fit in `bits` bits or it spills into its left
        // neighbour. At two bits, pixels 3, 0, 1, 2 become 0xC6.
        for (uint8_t k = 0; k < perByte; ++k) byte = uint8_t(byte << bits | pixelRow[i * perByte + k]);
        packed[i] = byte;
    }
}

uint8_t CgaColour(uint16_t x, uint16_t y, uint8_t colours) {
    if (y < 100) {
        if ((y & 7) == 7) return uint8_t((x + y) % colours);
        return uint8_t(x * colours / 320 % colours);
    }
    return uint8_t(((x >> 1) + (y >> 2)) % colours);
}

// Row 5 is in bank 1, second line: 0x2000 + 90 = 0x205A. A bank holds 87 rows of 90 bytes, 7830 in
// all, which stays below the 0x2000 step.
uint16_t HercRow(uint16_t y) { return uint16_t(0x2000 * (y & 3) + kHercPitch * (y >> 2)); }

void SetHercCrtc(const uint8_t (&values)[12]) {
    for (uint8_t i = 0; i < 12; ++i) SetIndexed(kHerculesCrtc, i, values[i]);
}
}  // namespace

void DrawCga(const ModeInfo& mode) {
    bool mono = mode.family == Family::Cga2;
    for (uint16_t y = 0; y < 200; ++y) {
        for (uint16_t x = 0; x < mode.width; ++x)
            pixelRow[x] = mono ? uint8_t(x % 7 == 0 || CgaColour(x / 2, y, 2)) : CgaColour(x, y, 4);
        Pack(mode.width, mono ? 1 : 2);
        // Odd rows start 0x2000 above the even ones, so row 3 goes to 0x2000 + 80 = 0x2050.
        FarCopy(kCgaMemory, uint16_t((y & 1) * 0x2000 + (y >> 1) * 80), DataSegment(), Near(packed), 80);
    }
}

// Page 0 holds the source; page 1, which shows, gets page 0's lower half
// as its upper half (copied through the CPU) and a pattern of its own below.
void DrawHercules() {
    // This comes first because the card ignores the graphics and page 1 bits of the mode port
    // until they are allowed here.
    OutByte(kHerculesConfig, kHercAllowBothPages);
    // Video stays off until the CRTC is reprogrammed and both pages are cleared.
    OutByte(kHerculesMode, kHercGraphics);
    SetHercCrtc(kHercGraphicsCrtc);
    FarFillWords(kHerculesPage0, 0, 0, 0x4000);
    FarFillWords(kHerculesPage1, 0, 0, 0x4000);
    OutByte(kHerculesMode, kHercGraphics | kHercVideoOn | kHercPage1);
    constexpr uint16_t half = kHercHeight / 2;
    for (uint16_t y = 0; y < kHercHeight; ++y) {
        for (uint16_t x = 0; x < kHercWidth; ++x)
            pixelRow[x] = y < half ? uint8_t(((x >> 3) + (y >> 3)) & 1)
                                   : uint8_t(x % 5 == 0 || y % 6 == 0);
        Pack(kHercWidth, 1);
        FarCopy(kHerculesPage0, HercRow(y), DataSegment(), Near(packed), kHercPitch);
    }
    // Page 0 must be complete by now. Rows 174 apart differ by two banks, so each copy crosses
    // banks: row 0 is read from 0x4000 + 43 * 90 = 0x4F1E.
    for (uint16_t y = 0; y < half; ++y)
        FarCopy(kHerculesPage1, HercRow(y), kHerculesPage0, HercRow(uint16_t(y + half)), kHercPitch);
    for (uint16_t y = half; y < kHercHeight; ++y) {
        for (uint16_t x = 0; x < kHercWidth; ++x) pixelRow[x] = uint8_t(((x ^ y) >> 3) & 1);
        Pack(kHercWidth, 1);
        FarCopy(kHerculesPage1, HercRow(y), DataSegment(), Near(packed), kHercPitch);
    }
}

void LeaveHercules() {
    // Graphics, page 1 and video all go off in one write, before the text timings are loaded.
    OutByte(kHerculesMode, kHercBlink);
    SetHercCrtc(kHercTextCrtc);
    OutByte(kHerculesMode, kHercBlink | kHercVideoOn);
    OutByte(kHerculesConfig, 0);
}

}  // namespace gfx
