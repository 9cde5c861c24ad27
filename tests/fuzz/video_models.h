// Host models of the video memory layouts the kit draws into, for the
// fuzzer: CGA's two interleaved banks, Hercules' four, EGA/VGA planes of
// 64 KB behind a map mask, the chained 256-colour page, and Super VGA
// 256-colour memory seen through a 64 KB window that a bank register
// moves in steps of the chip's granularity. A write anywhere but the page
// being drawn, or with nonsense in the plane or bank registers, reports
// and aborts: under the fuzzer that is a crash with its input kept.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fuzzkit {

enum class Layout { CgaInterleave, Hercules, Planar, Chain4, Banked };

struct VideoShape {
    Layout layout;
    uint16_t segment;        // where the CPU sees page 0 (Hercules: page 1 lies 8000h above)
    uint16_t bytesPerRow;
    uint16_t rows;
    uint32_t pageSize;       // distance between pages; 0: every page is the same memory
    uint8_t pages;
    uint32_t bankGranularity;  // Banked only: how far one step of the bank register moves the window
};

constexpr int kDisplayTypes = 22;

// The shape of each display type's memory, indexed by display type.
const VideoShape& ShapeOf(int displayType);

// Called instead of aborting, for the models' own tests.
using FaultHandler = std::function<void(const std::string& what)>;

class GuardedVideo {
public:
    // Writes may touch page `page` of the shape only.
    GuardedVideo(const VideoShape& shape, uint8_t page, FaultHandler onFault = {});

    // Sequencer map mask (Planar): which planes a write reaches.
    void SetMapMask(uint8_t mask);
    // Write bank register (Banked), in units of the granularity.
    void SetBank(uint32_t bank);
    // One CPU byte write to segment:offset.
    void Write(uint16_t segment, uint16_t offset, uint8_t value);
    // count byte writes to segment:offset upwards, as a string move would
    // make them: checked like single writes, at the cost of two.
    void WriteBytes(uint16_t segment, uint16_t offset, const uint8_t* bytes, uint16_t count);

    // What the byte at row y, byte column `column` of the page holds (plane
    // 0 for the layouts without planes).
    uint8_t RowByte(int plane, int y, int column) const;
    uint64_t Writes() const { return writes_; }

private:
    void Fault(const std::string& what) const;
    // Offset into the page of a write at window offset, or -1 when outside.
    int64_t PageOffset(uint16_t segment, uint16_t offset) const;

    VideoShape shape_;
    uint8_t page_;
    FaultHandler onFault_;
    uint8_t mapMask_ = 0x0F;
    uint32_t bank_ = 0;
    uint64_t writes_ = 0;
    std::vector<uint8_t> planes_[4];
};

}  // namespace fuzzkit
