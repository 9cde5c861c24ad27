/*
 * Tests SplitLine, which finds the first line in a block just read and tells how far to move the
 * file position so that the next read starts after the line end.
 */
#include "line_split.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
struct SplitCase {
    const char* name;
    std::string bytes;  // what one read brought in
    uint16_t length;
    int32_t move;
};

// move is the bytes used less the bytes read. In the first row 2 letters and CR LF use 4 of 9
// bytes, so -5; with CR as the last of 4 bytes the unseen LF must still be skipped, so +1.
const SplitCase kSplitCases[] = {
    {"CR LF after two letters", "AB\r\nCD\r\n\x1A", 2, -5},
    {"empty line", "\r\nXY", 0, -2},
    {"CR as the last byte read", "ABC\r", 3, 1},
    {"no CR: all bytes", "ABC", 3, 0},
    {"1Ah alone", "\x1A", 0, 0},
    {"final 1Ah before CR", "AB\x1A\r\n", 2, 0},
    {"1Ah inside the line stays", "A\x1A" "B", 3, 0},
    {"bare LF is no line end", "A\nB", 3, 0},
    {"byte after CR skipped unseen", "A\rXB", 1, -1},
    {"nothing read", "", 0, 0},
};

TEST(SplitLine, TableOfCases) {
    for (const SplitCase& c : kSplitCases) {
        SCOPED_TRACE(c.name);
        LineEnd end = SplitLine(c.bytes.data(), uint16_t(c.bytes.size()));
        EXPECT_EQ(end.length, c.length);
        EXPECT_EQ(end.move, c.move);
    }
}

TEST(SplitLine, LongLineIsCutIntoBufferLoads) {
    // 300 letters, CR LF, read 128 bytes at a time: 128, 128, 44.
    std::string file = std::string(300, 'x') + "\r\n";
    size_t position = 0;
    std::vector<uint16_t> lengths;
    while (position < file.size()) {
        size_t count = std::min<size_t>(128, file.size() - position);
        LineEnd end = SplitLine(file.data() + position, uint16_t(count));
        lengths.push_back(end.length);
        // The sum is signed because move may be negative. The last load ends at 256 + 46 = 302,
        // the file size.
        position = size_t(int64_t(position + count) + end.move);
    }
    EXPECT_EQ(lengths, (std::vector<uint16_t>{128, 128, 44}));
    EXPECT_EQ(position, file.size());
}
}  // namespace
