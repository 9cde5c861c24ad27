// The BIOS printer status byte (AH of interrupt 17h).
#pragma once
#include <stdint.h>

// Ready: selected and nothing wrong; busy (bit 7 low) and acknowledge
// (bit 6) do not count.
constexpr bool PrinterStatusReady(uint8_t status) {
    return uint8_t((status | 0x80) & ~0x40) == 0x90;
}
