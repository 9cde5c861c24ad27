#include "delay_trim.h"
#include "hardware.h"

namespace {
constexpr uint16_t kBiosDataSegment = 0x0040;
constexpr uint16_t kTickCountLow = 0x006C;
constexpr uint32_t kNoLimit = 0xFFFFFFFF;

uint8_t TickByte() { return PeekByte(kBiosDataSegment, kTickCountLow); }

// Passes while the tick byte still reads tick, at most limit of them. Both
// the calibration and the delay count with this one loop, so a delay pass
// takes exactly as long as a calibration pass.
uint32_t CountPasses(uint8_t tick, uint32_t limit) {
    uint32_t passes = 0;
    while (passes != limit && TickByte() == tick) ++passes;
    return passes;
}
}  // namespace

uint32_t CalibrateDelay() {
    uint8_t tick = TickByte();
    while (TickByte() == tick) {
    }
    return CountPasses(TickByte(), kNoLimit);
}

void DelayUnits(uint16_t units, uint32_t calibration) {
    uint32_t passes = PassesPerUnit(calibration);
    for (; units > 0; --units) {
        // A tick in between only starts the loop again with what is left.
        for (uint32_t left = passes; left > 0;) left -= CountPasses(TickByte(), left);
    }
}
