// The adapter the kit's writers see when compiled for the host: the
// registers they program (sequencer, graphics controller, miscellaneous
// output, the Tseng segment select), a guarded model of the video memory
// of the type being drawn, and the program's segment as an arena around
// the work area. Every register state that would make a real card write
// something else than the bytes given (a write mode, bit mask, set/reset,
// rotation, a locked or out-of-range bank) is a fault, as is any write off
// the page or outside the model.
#pragma once

#include <cstdint>

#include "video_models.h"

namespace hostadapter {

enum class Chip { None, Et4000, Et3000, Paradise, Video7 };

// The chip a display type's banks belong to (None below the Super VGA types).
Chip ChipOf(int type, bool et3000);

// Starts drawing into video: the registers as the BIOS leaves them after a
// mode set (and the chip's own set-up after it), nothing written yet.
void Attach(fuzzkit::GuardedVideo& video, const fuzzkit::VideoShape& shape, Chip chip);

// The program's segment: `bytes` bytes at an offset of the arena, the rest
// of the arena out of bounds for the sanitizer. Returns the area.
uint8_t* ProgramArea(uint16_t offset, uint16_t bytes);

}  // namespace hostadapter
