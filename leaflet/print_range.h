// Which lines a marked range covers, page by page.
#pragma once
#include <stdint.h>

struct Mark {
    int16_t page;  // 0: not set
    int16_t row;   // screen row 2 to 25: line row - 1 of its page
};

// Puts the earlier marker first (by page, then by row).
void OrderMarks(Mark& start, Mark& end);

struct LineSpan {
    int16_t first;  // lines of the page, 1 to 24
    int16_t last;
};

// The lines of page to print for the ordered range start..end, a page
// from start.page to end.page.
LineSpan LinesToPrint(Mark start, Mark end, int16_t page);
