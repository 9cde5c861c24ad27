// Counter 0 of the 8253 timer, the one that raises IRQ 0. Time is counted in
// instructions: a tick is `perTick` of them, and the counter a program reads
// through 40h falls from FFFFh to 0 across each one.
#pragma once

#include <cstdint>

namespace testpc {

struct Pit {
    uint64_t nextTick = 0;  // machine time of the next IRQ 0
    uint64_t ticks = 0;     // IRQ 0s raised so far
    bool highByte = false;  // read flip-flop: the next read of 40h gives the high byte
    uint16_t latched = 0;   // count taken at the low byte's read

    // The tick that is due has been raised.
    void Ticked(uint64_t perTick) {
        ++ticks;
        nextTick += perTick;
    }
    // Port 40h: low byte, then high byte of the count at the low byte's read.
    uint8_t ReadCounter0(uint64_t now, uint64_t perTick) {
        if (!highByte) {
            uint64_t sinceTick = perTick - (nextTick - now);
            latched = uint16_t(0xFFFF - (sinceTick * 0x10000 / perTick));
        }
        highByte = !highByte;
        return highByte ? (latched & 0xFF) : (latched >> 8);
    }
    // Port 43h: any control word starts a fresh low-high pair.
    void WriteControl() { highByte = false; }
};

}  // namespace testpc
