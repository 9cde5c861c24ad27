/*
 * Tests the screen and cursor masks that MouseCursorMasks builds from a colour pair, first as raw
 * values and then by applying them to a character cell.
 */
#include "mouse_mask.h"

#include <gtest/gtest.h>

namespace {
struct MaskCase {
    int16_t foreground, background;
    uint16_t screen, cursor;
};

// The high byte masks the attribute, and FFh in the low byte of screen keeps the character. Colour
// 15 as background gives only 7000h, so bit 15 stays clear.
const MaskCase kMaskCases[] = {
    {0, 3, 0x00FF, 0x3000},
    {7, 7, 0x00FF, 0x7700},
    {0, 15, 0x00FF, 0x7000},
    {-1, -1, 0xFFFF, 0x0000},
    {-2, -2, 0x77FF, 0x7700},
    {-1, 1, 0x0FFF, 0x1000},
    {14, -1, 0xF0FF, 0x0E00},
    {-2, 0, 0x07FF, 0x0700},
};

// What the driver shows: (cell AND screen) XOR cursor.
uint16_t Shown(uint16_t cell, TextCursorMasks masks) {
    return uint16_t((cell & masks.screen) ^ masks.cursor);
}

TEST(MouseCursorMasks, TableOfArgumentPairs) {
    for (const MaskCase& c : kMaskCases) {
        SCOPED_TRACE(testing::Message() << c.foreground << ", " << c.background);
        TextCursorMasks masks = MouseCursorMasks(c.foreground, c.background);
        EXPECT_EQ(masks.screen, c.screen);
        EXPECT_EQ(masks.cursor, c.cursor);
    }
}

TEST(MouseCursorMasks, EffectOnACell) {
    // Inverting both halves of 1Eh gives 61h; the character is kept.
    EXPECT_EQ(Shown(0x1E41, MouseCursorMasks(-2, -2)), 0x6141);
    // -1 leaves its half of the attribute as it was, bit 7 included, while 0 and 3 replace 9Eh by
    // 30h.
    EXPECT_EQ(Shown(0x9E41, MouseCursorMasks(-1, -1)), 0x9E41);
    EXPECT_EQ(Shown(0x9E41, MouseCursorMasks(0, 3)), 0x3041);
}
}  // namespace
