// Which BIOS steps give back a text geometry: 40 or 80 columns by 25 rows,
// 43 rows on EGA and VGA, 50 rows on VGA (the last two with the 8x8 font).
#pragma once
#include <stdint.h>

enum class ScanLines : uint8_t { Keep, Lines350, Lines400 };

struct TextModePlan {
    bool possible;       // false: the geometry cannot be set here; change nothing
    uint8_t mode;        // BIOS video mode
    ScanLines scanLines; // VGA scan-line count, chosen before the mode set
    bool font8x8;        // load the 8x8 font after the mode set
};

// monochromeCrt: the monochrome CRT controller is the active one.
TextModePlan PlanTextMode(uint16_t columns, uint16_t rows, uint16_t adapterCode, bool monochromeCrt);

// The 80 by 25 mode that goes with the one in force at start-up.
constexpr uint8_t ReaderModeFor(uint8_t currentMode) { return currentMode == 7 ? 7 : 3; }
