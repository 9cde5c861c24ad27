// The six characters of each frame style (code page 437).
#pragma once
#include <stdint.h>

struct FrameCharacters {
    uint8_t horizontal, vertical, topLeft, topRight, bottomLeft, bottomRight;
};

// Styles 1 to 4 from the table; any other low byte n gives n on all sides.
FrameCharacters FrameStyle(int16_t style);
