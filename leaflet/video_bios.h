// The video BIOS services the reader calls itself: cursor, mode, fonts,
// reading a character back and clearing through the BIOS. Rows and
// columns count from 1; everything acts on the active display page.
#pragma once
#include <stdint.h>
#include "text_geometry.h"

void PlaceCursor(uint16_t row, uint16_t column);
// Clears the hide bit of the cursor's start line.
void ShowCursor();

struct CursorState {
    uint16_t position;  // DH row, DL column, from 0
    uint16_t shape;     // CH start line, CL end line
};
CursorState ReadCursor();
void RestoreCursor(CursorState cursor);
void SetCursorShape(uint16_t shape);

// The character in the cell at the cursor.
uint8_t CharacterAtCursor();

// All 25 rows blank in attribute 07h, the cursor in the top-left corner.
void ClearScreenThroughBios();

void SetVideoMode(uint8_t mode);
// The steps of a plan that PlanTextMode found possible.
void ApplyTextMode(const TextModePlan& plan);
