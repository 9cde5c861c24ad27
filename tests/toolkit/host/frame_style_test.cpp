/*
 * Compares FrameStyle with a table of style numbers, member by member, so a failure names both the
 * style and the frame character that differs.
 */
#include "frame_style.h"

#include <gtest/gtest.h>

namespace {
struct StyleCase {
    int16_t style;
    FrameCharacters expected;
};

// Styles 1 to 4 select line-drawing sets, and the other values are themselves the character in all
// six places. 0x0102 has low byte 2 and gives the set of style 2; -1 has low byte FFh.
const StyleCase kStyleCases[] = {
    {1, {0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9}},
    {2, {0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC}},
    {3, {0xCD, 0xB3, 0xD5, 0xB8, 0xD4, 0xBE}},
    {4, {0xC4, 0xBA, 0xD6, 0xB7, 0xD3, 0xBD}},
    {219, {0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB}},
    {0, {0, 0, 0, 0, 0, 0}},
    {5, {5, 5, 5, 5, 5, 5}},
    {0x0102, {0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC}},  // only the low byte counts
    {-1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
};

TEST(FrameStyle, TableOfStyles) {
    for (const StyleCase& c : kStyleCases) {
        SCOPED_TRACE(c.style);
        FrameCharacters got = FrameStyle(c.style);
        EXPECT_EQ(got.horizontal, c.expected.horizontal);
        EXPECT_EQ(got.vertical, c.expected.vertical);
        EXPECT_EQ(got.topLeft, c.expected.topLeft);
        EXPECT_EQ(got.topRight, c.expected.topRight);
        EXPECT_EQ(got.bottomLeft, c.expected.bottomLeft);
        EXPECT_EQ(got.bottomRight, c.expected.bottomRight);
    }
}
}  // namespace
