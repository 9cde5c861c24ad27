/*
 * Carries CPU reads and writes through the graphics controller to memory where one 32-bit cell
 * holds the four plane bytes of an offset, so all planes are handled in one operation. Read loads
 * the latches that a later Write merges, so their order matters; PeekRead leaves them alone. The
 * register values come in as gc on each call, and offsets wrap at the plane size.
 */
#include "video/planar.h"

#include <algorithm>

namespace testpc {
namespace {

// A byte in every plane, or each plane all ones where its bit of a 4-bit value is set.
constexpr uint32_t Spread(uint8_t byte) { return uint32_t(byte) * 0x01010101u; }
// For example 5 gives 00FF00FFh, planes 0 and 2.
constexpr uint32_t Fill(uint8_t planes) {
    return ((planes & 1) ? 0xFFu : 0) | ((planes & 2) ? 0xFF00u : 0) | ((planes & 4) ? 0xFF0000u : 0) |
           ((planes & 8) ? 0xFF000000u : 0);
}

uint8_t Rotate(uint8_t v, int count) { return uint8_t((v >> count) | (v << (8 - count))); }

// The logical function of data rotate bits 3-4 against the latches.
uint32_t Combine(uint32_t data, uint32_t latch, int function) {
    switch (function) {
        case 1: return data & latch;
        case 2: return data | latch;
        case 3: return data ^ latch;
        default: return data;
    }
}

uint8_t CompareRead(uint32_t cell, const uint8_t* gc) {
    uint8_t care = gc[kColourDontCare] & 0x0F;
    uint32_t differ = (cell ^ Fill(gc[kColourCompare] & 0x0F)) & Fill(care);
    // Folds the four planes into the low byte, so a result bit is 1 only where every plane cared
    // about matches; with no plane cared about the answer is FFh.
    return uint8_t(~(differ | differ >> 8 | differ >> 16 | differ >> 24));
}

}  // namespace

uint8_t PlanarMemory::Read(uint32_t offset, const uint8_t* gc) {
    latch_ = cells_[offset % cells_.size()];
    return PeekRead(offset, gc);
}

uint8_t PlanarMemory::PeekRead(uint32_t offset, const uint8_t* gc) const {
    uint32_t cell = cells_[offset % cells_.size()];
    if (gc[kGraphicsMode] & kReadMode1) return CompareRead(cell, gc);
    return uint8_t(cell >> (8 * (gc[kReadMapSelect] & 3)));
}

void PlanarMemory::Write(uint32_t offset, uint8_t value, uint8_t mapMask, const uint8_t* gc) {
    const int rotate = gc[kDataRotate] & 7, function = (gc[kDataRotate] >> 3) & 3;
    const uint32_t setReset = Fill(gc[kSetReset] & 0x0F);
    uint32_t mask = Spread(gc[kBitMask]);
    uint32_t data;
    switch (gc[kGraphicsMode] & 3) {
        case 0: {
            const uint32_t enable = Fill(gc[kEnableSetReset] & 0x0F);
            data = (Spread(Rotate(value, rotate)) & ~enable) | (setReset & enable);
            break;
        }
        case 1:
            data = latch_;
            // Write mode 1 copies the latches whole, so the bit mask register must not apply, nor
            // the logical function below.
            mask = 0xFFFFFFFFu;
            break;
        case 2:
            data = Fill(value & 0x0F);
            break;
        default:  // 3: the rotated data, masked, selects between set/reset and the latches
            data = setReset;
            mask &= Spread(Rotate(value, rotate));
            break;
    }
    if ((gc[kGraphicsMode] & 3) != 1) data = Combine(data, latch_, function);
    // Bits masked out come from the latches, not from the cell, so they keep memory's contents
    // only if that offset was read just before.
    const uint32_t result = (data & mask) | (latch_ & ~mask);
    const uint32_t planes = Fill(mapMask & 0x0F);
    uint32_t& cell = cells_[offset % cells_.size()];
    cell = (cell & ~planes) | (result & planes);
}

void PlanarMemory::Clear() {
    std::fill(cells_.begin(), cells_.end(), 0u);
    latch_ = 0;
}

}  // namespace testpc
