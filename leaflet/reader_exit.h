// The ways out: each puts the display, the cursor and the mouse pointer
// back as they were at start-up and ends the program with code 0.
#pragma once
#include <stdint.h>
#include "video_bios.h"

// What start-up found, for the way out.
struct SavedScreen {
    uint16_t columns;
    uint16_t rows;
    CursorState cursor;
};
extern SavedScreen StartScreen;

// Esc: hides the pointer and clears the screen first.
[[noreturn]] void EndReader();
[[noreturn]] void LeaveReader();
