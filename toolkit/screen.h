// Text written straight into video memory: strings, frames, blank windows,
// and the geometry of the current text mode. Rows and columns count from 1.
// A page ends where 0040:004C says, or where the mode's rows and columns end
// when that is further (some BIOSes leave 4096 there in 80 x 50 text).
#pragma once
#include <stdint.h>
#include "counted_string.h"

// Attribute low byte FFh: write characters only, keep the colours there
// (PrintAtCursor, DrawFrame, FillWindow; PrintAt writes FFh as it is).
constexpr int16_t KeepAttribute = -1;
// Page -1 (any page whose low byte is FFh): the page the BIOS shows.
constexpr int16_t ActivePage = -1;

// At the cursor of page; the cursor does not move. A long text goes on at
// the start of the next row and stops at the end of the page.
void PrintAtCursor(TextView text, int16_t attribute, int16_t page);

// At row, column of page 0, 160 bytes a row, with its own segment and port
// chosen on the first call. Stops at the end of the page.
void PrintAt(TextView text, int16_t row, int16_t column, int16_t attribute);

// Border of the rectangle with corners (top, left) and (bottom, right);
// style 1 single, 2 double, 3 double horizontal, 4 double vertical, any
// other value that character on all sides. Draws nothing unless there is
// at least one inner row and column and the rectangle lies on the page.
void DrawFrame(int16_t top, int16_t left, int16_t bottom, int16_t right,
               int16_t style, int16_t attribute, int16_t page);

// Blanks every cell of the rectangle, corners included. Draws nothing for
// an empty rectangle, one wider or higher than 255 or one off the page.
void FillWindow(int16_t top, int16_t left, int16_t bottom, int16_t right,
                int16_t attribute, int16_t page);

// Video mode, active page, page size in bytes, text rows and columns.
void GetScreenState(int16_t& mode, int16_t& page, int16_t& pageBytes,
                    int16_t& rows, int16_t& columns);

// For a list that keeps its own place on the screen: AimCells points the
// writer at offset in segment with attribute (each cell then waits for the
// retrace where DetectAdapter set RetracePort); PutCells writes count
// characters of text there and moves on.
void AimCells(uint16_t segment, uint16_t offset, uint8_t attribute);
void PutCells(const char* text, uint16_t count);
