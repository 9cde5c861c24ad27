// The register image passed to and from an interrupt service.
#pragma once
#include <stdint.h>

struct Registers {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
    uint16_t si = 0, di = 0, bp = 0;
    uint16_t ds = 0, es = 0;
    uint16_t flags = 0;  // status flags in (CF, ZF, ...) and all flags out

    uint8_t ah() const { return static_cast<uint8_t>(ax >> 8); }
    uint8_t al() const { return static_cast<uint8_t>(ax); }
    uint8_t bh() const { return static_cast<uint8_t>(bx >> 8); }
    uint8_t bl() const { return static_cast<uint8_t>(bx); }
    uint8_t ch() const { return static_cast<uint8_t>(cx >> 8); }
    uint8_t cl() const { return static_cast<uint8_t>(cx); }
    uint8_t dh() const { return static_cast<uint8_t>(dx >> 8); }
    uint8_t dl() const { return static_cast<uint8_t>(dx); }
    bool Carry() const { return (flags & kCarryFlag) != 0; }
    bool Zero() const { return (flags & kZeroFlag) != 0; }

    static constexpr uint16_t kCarryFlag = 0x0001;
    static constexpr uint16_t kZeroFlag = 0x0040;
    static constexpr uint16_t kInterruptFlag = 0x0200;
};

// CallInterrupt in startup.S addresses the fields by these offsets.
static_assert(sizeof(Registers) == 20);
static_assert(__builtin_offsetof(Registers, ds) == 14);
static_assert(__builtin_offsetof(Registers, flags) == 18);

inline constexpr uint16_t HighLow(uint8_t high, uint8_t low) {
    return static_cast<uint16_t>((high << 8) | low);
}
