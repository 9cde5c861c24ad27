// Where a line ends within the bytes that one read brought in.
#pragma once
#include <stdint.h>

struct LineEnd {
    uint16_t length;  // bytes of the line, a final 1Ah dropped
    int32_t move;     // how far the file position must move from the read's end
};

// count bytes read in one go: the first CR ends the line and the byte after
// it is skipped unseen; without a CR the line is all of them.
LineEnd SplitLine(const char* bytes, uint16_t count);
