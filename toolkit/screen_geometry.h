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
