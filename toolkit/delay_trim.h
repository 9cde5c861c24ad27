// A pause that is roughly independent of the processor's speed, and the
// trimming of blanks.
#pragma once
#include <stdint.h>
#include "trim.h"

// Passes of the counting loop in one BIOS timer tick; needs the timer
// interrupt running. Takes one to two ticks.
uint32_t CalibrateDelay();
// Busy-waits units of about 1/44 tick (1.25 ms); 0 waits nothing.
void DelayUnits(uint16_t units, uint32_t calibration);

// Passes of the count-down loop for one unit.
constexpr uint32_t PassesPerUnit(uint32_t calibration) { return calibration / 44 + 1; }
