// Where cells lie in a text page, and what fits in it.
#pragma once
#include <stdint.h>

// How many of count cells starting at byte offset start fit into a page of
// pageBytes bytes (0 when start lies outside it).
uint16_t CellsOnPage(int32_t start, uint16_t count, uint16_t pageBytes);

// Whether the rectangle with 1-based corners (top, left), (bottom, right)
// lies within a page of columns columns and pageBytes bytes and is at
// least minimumSide (1 for a window, 3 for a frame) and at most 255 cells
// high and wide.
bool RectangleOnPage(int16_t top, int16_t left, int16_t bottom, int16_t right,
                     int16_t minimumSide, uint16_t columns, uint16_t pageBytes);

// How far a page's writes may reach from its start: the page as the BIOS
// sizes it (0040:004C), or what the text mode's rows and columns fill when
// that is more, and never past the end of the 32 KiB text memory window
// the page starts pageStart bytes into.
uint16_t WritablePageBytes(uint16_t biosPageBytes, uint16_t rows, uint16_t columns, uint16_t pageStart);
