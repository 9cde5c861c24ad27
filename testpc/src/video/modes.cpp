/*
 * Keeps the geometry of the modes in one constant table, finds an entry by its BIOS number and
 * works out the bytes of a line from the layout. The entries are shared and read-only, so an
 * adapter that shows a mode differently changes a copy, as the MCGA does for 11h and 13h. Whether
 * a machine can set a mode is not decided here.
 */
#include "video/modes.h"

namespace testpc {
namespace {

using L = Layout;

// Text cell heights here are the VGA's; the mode set takes the adapter's own.
constexpr ModeInfo kModes[] = {
    // mode  layout        width height cols rows cell pagesize pages mono
    {0x00, L::Text,      320, 400, 40, 25, 16, 0x0800, 8, false},
    {0x01, L::Text,      320, 400, 40, 25, 16, 0x0800, 8, false},
    {0x02, L::Text,      640, 400, 80, 25, 16, 0x1000, 8, false},
    {0x03, L::Text,      640, 400, 80, 25, 16, 0x1000, 8, false},
    {0x04, L::Cga4,      320, 200, 40, 25, 8, 0x4000, 1, false},
    {0x05, L::Cga4,      320, 200, 40, 25, 8, 0x4000, 1, false},
    {0x06, L::Cga2,      640, 200, 80, 25, 8, 0x4000, 1, false},
    {0x07, L::Text,      640, 400, 80, 25, 16, 0x1000, 8, true},
    {0x0D, L::Planar16,  320, 200, 40, 25, 8, 0x2000, 8, false},
    {0x0E, L::Planar16,  640, 200, 80, 25, 8, 0x4000, 4, false},
    {0x0F, L::Planar16,  640, 350, 80, 25, 14, 0x8000, 2, true},
    {0x10, L::Planar16,  640, 350, 80, 25, 14, 0x8000, 2, false},
    {0x11, L::Planar2,   640, 480, 80, 30, 16, 0xA000, 1, false},
    {0x12, L::Planar16,  640, 480, 80, 30, 16, 0xA000, 1, false},
    {0x13, L::Chain256,  320, 200, 40, 25, 8, 0x2000, 1, false},
    // Tseng ET3000/ET4000
    {0x29, L::Planar16,  800, 600, 100, 37, 16, 0xA000, 1, false},
    {0x2D, L::Banked256, 640, 350, 80, 21, 16, 0x0000, 1, false},
    {0x2E, L::Banked256, 640, 480, 80, 30, 16, 0x0000, 1, false},
    {0x30, L::Banked256, 800, 600, 100, 37, 16, 0x0000, 1, false},
    // Paradise PVGA1A
    {0x58, L::Planar16,  800, 600, 100, 37, 16, 0xA000, 1, false},
    {0x59, L::Planar2,   800, 600, 100, 37, 16, 0xA000, 1, false},
    {0x5E, L::Banked256, 640, 400, 80, 25, 16, 0x0000, 1, false},
    {0x5F, L::Banked256, 640, 480, 80, 30, 16, 0x0000, 1, false},
    // Video Seven, set through AX=6F05h
    {0x62, L::Planar16,  800, 600, 100, 37, 16, 0xA000, 1, false},
    {0x66, L::Banked256, 640, 400, 80, 25, 16, 0x0000, 1, false},
    {0x67, L::Banked256, 640, 480, 80, 30, 16, 0x0000, 1, false},
    {0x69, L::Banked256, 800, 600, 100, 37, 16, 0x0000, 1, false},
};

}  // namespace

uint32_t ModeInfo::Pitch() const {
    switch (layout) {
        case Layout::Text: return uint32_t(columns) * 2;
        // Both come to 80 bytes: 320 pixels of 2 bits or 640 pixels of 1 bit.
        case Layout::Cga4: case Layout::Cga2: return 80;
        case Layout::Chain256: case Layout::Banked256: case Layout::Linear256: return width;
        // The planar layouts and Linear2 hold eight pixels a byte, so 640 gives 80 and 800 gives
        // 100; for the planar ones that is the count within one plane.
        default: return uint32_t(width) / 8;
    }
}

// The numbers in the table are unique, so the first match is the only one. The pointer is into
// static storage and stays valid; callers must test it for null.
const ModeInfo* FindModeInfo(uint8_t mode) {
    for (const ModeInfo& m : kModes)
        if (m.number == mode) return &m;
    return nullptr;
}

}  // namespace testpc
