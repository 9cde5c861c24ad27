// The pop-up's own calls on the text page (in glance_main.cpp), shared by
// the file picker and the message screen.
#pragma once
#include <stdint.h>

// The page the BIOS shows (function 0Fh; the call image keeps the rest of
// its answer, the columns in AH).
uint8_t ActivePageNumber();

// Places the cursor of a page: row in the high byte, column in the low, from 0.
void PlaceCursor(uint8_t page, uint16_t rowColumn);

// Blanks the active page in the rows and columns it has now (light grey on
// black) and homes its cursor.
void ClearPage();
