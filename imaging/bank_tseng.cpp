// Tseng ET3000 and ET4000: the segment select register at 3CDh.
#include "hardware.h"
#include "kit_state.h"
#include "video_memory.h"
#include "video_ports.h"

namespace {
constexpr uint8_t kProbe = 0xA5;
constexpr uint8_t kEt3000Answer = 0x25;  // the ET3000 keeps bits 0-5
constexpr uint8_t kEt3000Window64K = 0x40;
}  // namespace

uint8_t ProbeTseng() {
    uint8_t saved = InByte(kTsengSegment);
    OutByte(kTsengSegment, kProbe);
    uint8_t answer = InByte(kTsengSegment);
    OutByte(kTsengSegment, saved);
    Kit.et3000 = answer == kEt3000Answer;
    return answer == kProbe || Kit.et3000 ? kChipTseng : 0;
}

void TsengBank(uint8_t bank) {
    // Read bank and write bank the same: ET4000 4 bits each, ET3000 3 bits
    // each and the 64 KB window in bits 6-7.
    uint8_t value = Kit.et3000 ? uint8_t(kEt3000Window64K | bank << 3) : uint8_t(bank << 4);
    OutByte(kTsengSegment, uint8_t(value | bank));
}
