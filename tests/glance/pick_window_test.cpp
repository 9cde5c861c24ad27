/*
 * Checks the picker's window arithmetic, colours and frame rows as plain function calls, with no
 * test PC running. A window is opened from an entry count, a line limit and a wanted selection;
 * moves then change it in place, so each later expectation rests on the steps before it. Entries
 * count from 1, and top and bottom are both inclusive.
 */
#include "pick_window.h"
#include "picker_layout.h"

#include <gtest/gtest.h>

namespace {
void ExpectWindow(const PickWindow& w, uint16_t selection, uint16_t top, uint16_t bottom) {
    EXPECT_EQ(w.selection, selection);
    EXPECT_EQ(w.top, top);
    EXPECT_EQ(w.bottom, bottom);
}

// Extended keys have a zero low byte: 0x50 becomes 0x5000, while the digit key 0x5032 shares the
// scan code but carries a character.
uint16_t Extended(uint8_t scan) { return uint16_t(scan << 8); }

TEST(PickWindow, OpensWithTheSelectionOnTheFirstLineUnlessNearTheEnd) {
    ExpectWindow(OpenPickWindow(20, 15, 1), 1, 1, 15);
    ExpectWindow(OpenPickWindow(20, 15, 0), 1, 1, 15);  // 0 taken as 1
    ExpectWindow(OpenPickWindow(20, 15, 18), 18, 6, 20);
    ExpectWindow(OpenPickWindow(20, 15, 4), 4, 4, 18);
    PickWindow few = OpenPickWindow(3, 15, 1);
    EXPECT_EQ(few.rows, 3);
    ExpectWindow(few, 1, 1, 3);
}

TEST(PickWindow, KeyTableFindsOnlyExtendedNavigationKeys) {
    struct Case {
        uint16_t biosKey;
        bool moves;
        PickMove move;
    };
    const Case cases[] = {
        {Extended(0x50), true, PickMove::Down},   {Extended(0x48), true, PickMove::Up},
        {Extended(0x47), true, PickMove::First},  {Extended(0x4F), true, PickMove::Last},
        {Extended(0x49), true, PickMove::PageUp}, {Extended(0x51), true, PickMove::PageDown},
        {0x5032, false, {}},                      // keypad 2 in NumLock: the digit
        {0x1C0D, false, {}},                      // Enter
        {0x011B, false, {}},                      // Esc
        {Extended(0x3B), false, {}},              // F1
        {Extended(0x4B), false, {}},              // Left
        {Extended(0x53), false, {}},              // Del
    };
    for (const Case& c : cases) {
        const PickMove* move = FindPickMove(c.biosKey);
        ASSERT_EQ(move != nullptr, c.moves) << std::hex << c.biosKey;
        if (move) EXPECT_EQ(*move, c.move) << std::hex << c.biosKey;
    }
}

TEST(PickWindow, EndThenPageUpTwice) {
    PickWindow w = OpenPickWindow(20, 15, 1);
    EXPECT_TRUE(ApplyPickMove(w, PickMove::Last));
    ExpectWindow(w, 20, 6, 20);
    // Only 5 entries lie above top 6, so bar and window both move by 5, not by 15.
    EXPECT_TRUE(ApplyPickMove(w, PickMove::PageUp));
    ExpectWindow(w, 15, 1, 15);
    ApplyPickMove(w, PickMove::PageUp);
    ExpectWindow(w, 15, 1, 15);  // the window touches the start: step 0
    EXPECT_TRUE(ApplyPickMove(w, PickMove::First));
    ExpectWindow(w, 1, 1, 15);
}

TEST(PickWindow, PageDownKeepsTheBarOnItsLine) {
    PickWindow w = OpenPickWindow(40, 15, 1);
    ApplyPickMove(w, PickMove::Down);
    // The bar starts one line down to show that it moves with the window: 2 + 15 = 17, 1 + 15 =
    // 16.
    ApplyPickMove(w, PickMove::PageDown);
    ExpectWindow(w, 17, 16, 30);
    ApplyPickMove(w, PickMove::PageDown);
    ExpectWindow(w, 27, 26, 40);  // only 10 left
    ApplyPickMove(w, PickMove::PageDown);
    ExpectWindow(w, 27, 26, 40);
}

TEST(PickWindow, EndsDoNotWrapAndCostNothing) {
    PickWindow w = OpenPickWindow(3, 15, 1);
    // False means that the move changed nothing.
    EXPECT_FALSE(ApplyPickMove(w, PickMove::Up));
    ExpectWindow(w, 1, 1, 3);
    EXPECT_TRUE(ApplyPickMove(w, PickMove::Down));
    EXPECT_TRUE(ApplyPickMove(w, PickMove::Down));
    EXPECT_FALSE(ApplyPickMove(w, PickMove::Down));
    ExpectWindow(w, 3, 1, 3);
}

TEST(PickWindow, ScrollsOneLineWhenTheBarLeavesTheWindow) {
    PickWindow w = OpenPickWindow(20, 15, 15);
    ExpectWindow(w, 15, 6, 20);
    ApplyPickMove(w, PickMove::First);
    // Fourteen steps take the bar to 15 in a still window; the fifteenth scrolls to 2..16.
    for (int i = 0; i < 15; ++i) ApplyPickMove(w, PickMove::Down);
    ExpectWindow(w, 16, 2, 16);
    for (int i = 0; i < 15; ++i) ApplyPickMove(w, PickMove::Up);
    ExpectWindow(w, 1, 1, 15);
}

TEST(PickerLayout, ColoursByAdapterAndRows) {
    for (int16_t code = 1; code <= 11; ++code) {
        PickerColours c = PickerColoursFor(code);
        bool colour = code == 5 || code == 7 || code == 9 || code == 10 || code == 11;
        EXPECT_EQ(c.list, 0x70) << code;
        EXPECT_EQ(c.highlight, colour ? 0x17 : 0x07) << code;
        EXPECT_EQ(c.frame, colour ? 0x38 : 0x07) << code;
    }
    EXPECT_EQ(PickerRows(3), 3);
    // The list starts on screen row 3, so the bottom edge is the line count plus 3.
    EXPECT_EQ(PickerBottom(PickerRows(3)), 6);
    EXPECT_EQ(PickerRows(40), 15);
    EXPECT_EQ(PickerBottom(PickerRows(40)), 18);
}
}  // namespace
