// The reader's hardware-free rules: colours, row 1, marked ranges, modes.
#include <gtest/gtest.h>

#include <string>

#include "colour_scheme.h"
#include "print_range.h"
#include "text_geometry.h"
#include "top_bar.h"

namespace {
// Copies exactly v.length characters, so the text needs no closing zero. The copy is made before a
// temporary such as the page field's dies at the end of its full expression.
std::string Str(TextView v) { return std::string(v.text, v.length); }

TEST(ColourScheme, ColourColumnOnlyForColourDisplays) {
    for (uint16_t code = 1; code <= 11; ++code) {
        // These five codes take the colour column, the other codes up to 11 the monochrome one. An
        // attribute has its background in the high nibble and its foreground in the low one: 0x1F
        // is bright white on blue, 0x70 black on light grey.
        bool colour = code == 3 || code == 5 || code == 7 || code == 9 || code == 10;
        ColourScheme s = ColourSchemeFor(code);
        EXPECT_EQ(s.textAttr, colour ? 0x70 : 0x07) << code;
        EXPECT_EQ(s.barAttr, colour ? 0x1F : 0x70) << code;
        EXPECT_EQ(s.pointerFore, colour ? 0 : 7) << code;
        EXPECT_EQ(s.pointerBack, colour ? 3 : 7) << code;
        EXPECT_EQ(s.startMarkAttr, colour ? 0x50 : 0x70) << code;
        EXPECT_EQ(s.endMarkAttr, colour ? 0x40 : 0x70) << code;
    }
}

TEST(TopBar, TextsSpanColumns11To80) {
    EXPECT_EQ(kKeyHelpText.length, 70);
    EXPECT_EQ(kHelpPageText.length, 70);
    // Each word of the mouse's command line stands where the text has it.
    std::string help = Str(kKeyHelpText);
    // Must follow the order of kBarWords and have an entry for each word there, because the loop's
    // bound is the size of that table.
    const char* words[] = {"PGUP", "PGDN", "HOME", "END", "F1=HELP", "Left", "Right", "ESC TO END"};
    for (size_t i = 0; i < std::size(kBarWords); ++i) {
        const BarWord& w = kBarWords[i];
        // Screen columns count from 1 and both ends belong to the word: columns 11 to 14 give a
        // length of 14 - 11 + 1 = 4, "PGUP".
        EXPECT_EQ(help.substr(w.firstColumn - kBarTextColumn, w.lastColumn - w.firstColumn + 1), words[i]);
    }
}

TEST(TopBar, ClickColumnsGiveTheWordsCommands) {
    struct ClickCase {
        uint16_t column;
        int16_t command;
    };
    // The cases probe word edges and gaps: 14 is the last column of PGUP, 15 the comma after it,
    // and 54 to 70 lie between Right and ESC TO END.
    constexpr ClickCase kClicks[] = {
        {10, command::kNone}, {11, command::kPageUp}, {14, command::kPageUp}, {15, command::kNone},
        {17, command::kPageDown}, {20, command::kPageDown}, {23, command::kHome}, {29, command::kEnd},
        {31, command::kEnd}, {32, command::kNone}, {34, command::kHelp}, {40, command::kHelp},
        {43, command::kLeft}, {49, command::kRight}, {53, command::kRight}, {54, command::kNone},
        {60, command::kNone}, {70, command::kNone}, {71, command::kEsc}, {80, command::kEsc},
        {1, command::kNone},
    };
    for (const ClickCase& c : kClicks) EXPECT_EQ(BarCommandAt(c.column), c.command) << c.column;
}

TEST(TopBar, PageFieldText) {
    // The current page is written without padding, while the total comes in as text already padded
    // to four characters, so the field's length varies with the page number.
    EXPECT_EQ(Str(PageFieldText(7, Literal("  11")).View()), "PAGE:7/  11");
    EXPECT_EQ(Str(PageFieldText(10, Literal("  11")).View()), "PAGE:10/  11");
    EXPECT_EQ(Str(PageFieldText(2000, Literal("2000")).View()), "PAGE:2000/2000");
}

TEST(PrintRange, OrderMarksByPageThenRow) {
    struct OrderCase {
        Mark start, end, orderedStart, orderedEnd;
    };
    // The page decides before the row: page 1 row 10 stays ahead of page 2 row 2. Equal marks stay
    // as they are.
    constexpr OrderCase kCases[] = {
        {{2, 5}, {2, 9}, {2, 5}, {2, 9}},
        {{2, 9}, {2, 5}, {2, 5}, {2, 9}},
        {{4, 20}, {2, 3}, {2, 3}, {4, 20}},
        {{1, 10}, {2, 2}, {1, 10}, {2, 2}},
        {{3, 7}, {3, 7}, {3, 7}, {3, 7}},
    };
    for (const OrderCase& c : kCases) {
        // OrderMarks swaps its arguments in place, so it gets copies of the constant case.
        Mark s = c.start, e = c.end;
        OrderMarks(s, e);
        EXPECT_EQ(s.page, c.orderedStart.page);
        EXPECT_EQ(s.row, c.orderedStart.row);
        EXPECT_EQ(e.page, c.orderedEnd.page);
        EXPECT_EQ(e.row, c.orderedEnd.row);
    }
}

TEST(PrintRange, LinesOfEachPage) {
    // F3 on page 4 row 20, F4 on page 2 row 3, once ordered.
    Mark s{2, 3}, e{4, 20};
    EXPECT_EQ(LinesToPrint(s, e, 2).first, 2);
    EXPECT_EQ(LinesToPrint(s, e, 2).last, 24);
    EXPECT_EQ(LinesToPrint(s, e, 3).first, 1);
    EXPECT_EQ(LinesToPrint(s, e, 3).last, 24);
    EXPECT_EQ(LinesToPrint(s, e, 4).first, 1);
    EXPECT_EQ(LinesToPrint(s, e, 4).last, 19);
    // Both on one page, rows 5 and 9: lines 4 to 8.
    EXPECT_EQ(LinesToPrint({2, 5}, {2, 9}, 2).first, 4);
    EXPECT_EQ(LinesToPrint({2, 5}, {2, 9}, 2).last, 8);
}

TEST(TextGeometry, PlansForEachAdapter) {
    struct PlanCase {
        uint16_t columns, rows, adapter;
        bool mono;
        bool possible;
        uint8_t mode;
        ScanLines lines;
        bool font;
    };
    // Rows follow from scan lines divided by the 8-line font: 400 / 8 = 50, and 350 / 8 = 43 with
    // 6 lines left over.
    constexpr PlanCase kCases[] = {
        {80, 25, 7, false, true, 3, ScanLines::Keep, false},
        {80, 25, 1, true, true, 7, ScanLines::Keep, false},
        {40, 25, 3, false, true, 1, ScanLines::Keep, false},
        {40, 25, 1, true, false, 0, ScanLines::Keep, false},   // 40 columns on a monochrome screen
        {80, 50, 7, false, true, 3, ScanLines::Lines400, true},
        {80, 43, 7, false, true, 3, ScanLines::Lines350, true},
        {80, 43, 5, false, true, 3, ScanLines::Keep, true},     // EGA: 350 lines anyway
        {80, 43, 4, true, true, 7, ScanLines::Keep, true},
        {80, 50, 5, false, false, 0, ScanLines::Keep, false},   // no 50 rows on an EGA
        {80, 43, 3, false, false, 0, ScanLines::Keep, false},   // nor anything but 25 on a CGA
        {80, 43, 9, false, false, 0, ScanLines::Keep, false},   // or an MCGA
        {132, 25, 7, false, false, 0, ScanLines::Keep, false},
        {80, 30, 7, false, false, 0, ScanLines::Keep, false},
    };
    for (const PlanCase& c : kCases) {
        TextModePlan p = PlanTextMode(c.columns, c.rows, c.adapter, c.mono);
        SCOPED_TRACE(::testing::Message() << c.columns << "x" << c.rows << " adapter " << c.adapter);
        EXPECT_EQ(p.possible, c.possible);
        // For an impossible plan the mode, scan lines and font in the table are only fillers and
        // are not compared.
        if (!c.possible) continue;
        EXPECT_EQ(p.mode, c.mode);
        EXPECT_EQ(p.scanLines, c.lines);
        EXPECT_EQ(p.font8x8, c.font);
    }
}

TEST(TextGeometry, ReaderModeGoesWithTheStartMode) {
    EXPECT_EQ(ReaderModeFor(7), 7);
    EXPECT_EQ(ReaderModeFor(3), 3);
    // A 40-column start mode gives way to mode 3, since the bar needs 80 columns; monochrome mode
    // 7 stays.
    EXPECT_EQ(ReaderModeFor(1), 3);
}
}  // namespace
