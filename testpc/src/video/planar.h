// EGA/VGA display memory: four planes side by side, the 32-bit latches and
// the graphics controller's read and write pipeline between them and the CPU.
#pragma once

#include <cstdint>
#include <vector>

namespace testpc {

// Graphics controller registers (3CEh/3CFh).
enum GraphicsIndex : uint8_t {
    kSetReset = 0, kEnableSetReset = 1, kColourCompare = 2, kDataRotate = 3, kReadMapSelect = 4,
    kGraphicsMode = 5, kMiscellaneous = 6, kColourDontCare = 7, kBitMask = 8,
};
// Sequencer registers (3C4h/3C5h).
enum SequencerIndex : uint8_t { kReset = 0, kClockingMode = 1, kMapMask = 2, kCharacterMap = 3, kMemoryMode = 4 };

constexpr uint8_t kReadMode1 = 0x08;      // graphics mode register: colour compare reads
constexpr uint8_t kChain4 = 0x08;         // memory mode register
constexpr uint8_t kScreenOff = 0x20;      // clocking mode register

class PlanarMemory {
public:
    explicit PlanarMemory(uint32_t bytes) : cells_(bytes / 4) {}
    uint32_t PlaneSize() const { return uint32_t(cells_.size()); }
    uint32_t Bytes() const { return uint32_t(cells_.size() * 4); }

    // Planar access at a plane offset: a read loads the latches and answers
    // through read mode 0 or 1; a write goes through the write mode, rotate,
    // set/reset, logical function and bit mask into the planes the map mask enables.
    uint8_t Read(uint32_t offset, const uint8_t* gc);
    uint8_t PeekRead(uint32_t offset, const uint8_t* gc) const;
    void Write(uint32_t offset, uint8_t value, uint8_t mapMask, const uint8_t* gc);

    // The linear view (chain 4 and the banked 256-colour modes): byte n lives
    // in plane n % 4 at offset n / 4.
    uint8_t Linear(uint32_t n) const { return Plane(int(n & 3), n >> 2); }
    void SetLinear(uint32_t n, uint8_t value) { SetPlane(int(n & 3), n >> 2, value); }

    uint8_t Plane(int plane, uint32_t offset) const {
        return uint8_t(cells_[offset % cells_.size()] >> (8 * plane));
    }
    void SetPlane(int plane, uint32_t offset, uint8_t value) {
        uint32_t& c = cells_[offset % cells_.size()];
        c = (c & ~(0xFFu << (8 * plane))) | (uint32_t(value) << (8 * plane));
    }
    // The 4-bit colour of pixel bit (7 = leftmost) at a plane offset.
    uint8_t Pixel(uint32_t offset, int bit) const {
        uint32_t c = cells_[offset % cells_.size()] >> bit;
        return uint8_t((c & 1) | ((c >> 7) & 2) | ((c >> 14) & 4) | ((c >> 21) & 8));
    }
    uint32_t Latch() const { return latch_; }
    void Clear();

private:
    std::vector<uint32_t> cells_;  // the four plane bytes of one offset, plane 0 lowest
    uint32_t latch_ = 0;
};

}  // namespace testpc
