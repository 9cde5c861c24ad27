// The screen and cursor masks of the mouse's software text cursor.
#pragma once
#include <stdint.h>

struct TextCursorMasks {
    uint16_t screen;  // cell AND screen ...
    uint16_t cursor;  // ... XOR cursor; low byte character, high byte attribute
};

TextCursorMasks MouseCursorMasks(int16_t foreground, int16_t background);
