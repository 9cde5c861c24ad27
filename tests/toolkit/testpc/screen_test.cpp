/*
 * Checks text output to the screen by running scenarios of the DOS test program and then looking
 * at video memory, attributes and the cursor. Most tests first fill two pages with a known cell,
 * so that both the cells written and the cells left alone can be checked. Further fixtures repeat
 * the output on monochrome, CGA and 50-row screens, where the segment, the timing or the page size
 * differs. The last test compares the reported screen state with the BIOS data area. Rows and
 * columns count from 1, while Row returns a string indexed from 0.
 */
#include "scenario.h"

namespace toolkit_test {
namespace {
constexpr uint16_t kColour = 0xB800;
// 25 rows of 160 bytes take 4000 bytes; the other 96 lie behind row 25 but still belong to the
// page.
constexpr uint16_t kPageBytes = 4096;
constexpr uint8_t kBack = 'x', kBackAttribute = 0x11;

// Screens start filled with a known pattern, so untouched cells show.
class ScreenTest : public ToolkitPc {
protected:
    void SetUp() override { Pattern(); }
    // Covers pages 0 and 1, so that output running past the end of the visible page changes a
    // known cell.
    void Pattern() { FillMemory(kColour, 2 * kPageBytes, kBack, kBackAttribute); }
    // A cell counts as touched when either its character or its attribute changed, so a blank
    // written with the attribute kept still shows.
    bool Untouched(int row, int column) {
        return pc().CharAt(row, column) == kBack && pc().AttributeAt(row, column) == kBackAttribute;
    }
    // Looks at the 2000 visible cells only; the 96 spare bytes of page 0 and the whole of page 1
    // need a look through Memory.
    int CountTouched() {
        int touched = 0;
        for (int row = 1; row <= 25; ++row)
            for (int column = 1; column <= 80; ++column) touched += !Untouched(row, column);
        return touched;
    }
};

TEST_F(ScreenTest, PrintAtCursorContinuesOnTheNextRow) {
    RunScenario("cursor 0 5 75 30 -1 0123456789");
    // Columns 75 to 80 hold six characters, and the other four go to row 6. Index 74 of the string
    // is column 75.
    EXPECT_EQ(Row(5).substr(74), "012345");
    EXPECT_EQ(Row(6).substr(0, 5), "6789x");
    for (int column = 75; column <= 80; ++column) EXPECT_EQ(pc().AttributeAt(5, column), 30);
    EXPECT_EQ(pc().AttributeAt(6, 4), 30);
    EXPECT_EQ(CountTouched(), 10);
    // Printing leaves the cursor where the text began, not behind it.
    EXPECT_EQ(pc().CursorState().row, 5);
    EXPECT_EQ(pc().CursorState().column, 75);
}

TEST_F(ScreenTest, PrintAtCursorKeepAttributeChangesOnlyCharacters) {
    RunScenario("cursor 0 3 10 -1 -1 ABC");
    EXPECT_EQ(Row(3).substr(8, 5), "xABCx");
    for (int column = 10; column <= 12; ++column)
        EXPECT_EQ(pc().AttributeAt(3, column), kBackAttribute);
}

// The PrintAt tests further down differ here: there the attribute -1 is written as FFh.
TEST_F(ScreenTest, Attribute255IsKeepAttributeToo) {
    RunScenario("cursor 0 3 10 255 -1 D");
    EXPECT_EQ(pc().CharAt(3, 10), 'D');
    EXPECT_EQ(pc().AttributeAt(3, 10), kBackAttribute);
}

TEST_F(ScreenTest, EmptyTextWritesNothing) {
    RunScenario("cursor 0 7 7 30 -1");
    EXPECT_EQ(CountTouched(), 0);
    EXPECT_EQ(pc().CursorState().row, 7);
    EXPECT_EQ(pc().CursorState().column, 7);
}

TEST_F(ScreenTest, PrintAtCursorOnAHiddenPageUsesItsOwnCursor) {
    RunScenario("cursor 1 2 3 112 1 HI");
    // Page 1 starts at segment B800h + 4096 / 16 = B900h. Row 2, column 3 is at 160 + 2 * 2 = 164,
    // with the character first and the attribute after it.
    auto page1 = Memory(kColour + kPageBytes / 16, 200);
    EXPECT_EQ(page1[160 + 4], 'H');
    EXPECT_EQ(page1[160 + 5], 112);
    EXPECT_EQ(page1[160 + 6], 'I');
    EXPECT_EQ(page1[160 + 7], 112);
    EXPECT_EQ(page1[160 + 8], kBack);
    EXPECT_EQ(CountTouched(), 0);  // the visible page 0
}

TEST_F(ScreenTest, PrintAtCursorStopsAtTheEndOfThePage) {
    // Row 25, column 75 lies 108 bytes before the end of a 4096-byte page.
    std::string text(100, 'Z');
    // The 108 bytes hold 54 cells: 6 on row 25 and 48 in the spare bytes behind it. The other 46
    // characters must be dropped and not run into page 1.
    RunScenario("cursor 0 25 75 30 -1 " + text);
    auto page0 = Memory(kColour, kPageBytes);
    EXPECT_EQ(page0[kPageBytes - 2], 'Z');
    EXPECT_EQ(page0[kPageBytes - 1], 30);
    auto page1 = Memory(kColour + kPageBytes / 16, 2);
    EXPECT_EQ(page1[0], kBack);
    EXPECT_EQ(page1[1], kBackAttribute);
}

struct FrameCase {
    int style;
    uint8_t horizontal, vertical, topLeft, topRight, bottomLeft, bottomRight;
};

// Styles 1 and 2 are single and double lines; 3 has double horizontals with single verticals, 4
// the reverse. For 219 the number is itself the character code, DBh, used for sides and corners
// alike.
const FrameCase kFrameCases[] = {
    {1, 0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9}, {2, 0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC},
    {3, 0xCD, 0xB3, 0xD5, 0xB8, 0xD4, 0xBE}, {4, 0xC4, 0xBA, 0xD6, 0xB7, 0xD3, 0xBD},
    {219, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB},
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << "style " << c.style; }

class FrameTest : public ScreenTest, public testing::WithParamInterface<FrameCase> {};

TEST_P(FrameTest, BorderOnlyInsideUntouched) {
    const FrameCase& c = GetParam();
    // Rows 10 to 12 and columns 25 to 55 make a frame 31 wide, with 29 cells between the corners
    // and a single inner row.
    RunScenario("frame 10 25 12 55 " + std::to_string(c.style) + " 31 -1");
    std::string top = Row(10), middle = Row(11), bottom = Row(12);
    EXPECT_EQ(uint8_t(top[24]), c.topLeft);
    EXPECT_EQ(top.substr(25, 29), std::string(29, char(c.horizontal)));
    EXPECT_EQ(uint8_t(top[54]), c.topRight);
    EXPECT_EQ(uint8_t(middle[24]), c.vertical);
    EXPECT_EQ(middle.substr(25, 29), std::string(29, 'x'));
    EXPECT_EQ(uint8_t(middle[54]), c.vertical);
    EXPECT_EQ(uint8_t(bottom[24]), c.bottomLeft);
    EXPECT_EQ(bottom.substr(25, 29), std::string(29, char(c.horizontal)));
    EXPECT_EQ(uint8_t(bottom[54]), c.bottomRight);
    EXPECT_EQ(pc().AttributeAt(11, 55), 31);
    EXPECT_EQ(pc().AttributeAt(11, 30), kBackAttribute);
    // Two full rows of 31 cells and the two sides of the middle row: 64 cells.
    EXPECT_EQ(CountTouched(), 2 * 31 + 2);
}

INSTANTIATE_TEST_SUITE_P(Styles, FrameTest, testing::ValuesIn(kFrameCases),
                         [](const testing::TestParamInfo<FrameCase>& info) {
                             return "style" + std::to_string(info.param.style);
                         });

TEST_F(ScreenTest, DrawFrameKeepAttribute) {
    RunScenario("frame 2 2 4 6 1 -1 -1");
    EXPECT_EQ(uint8_t(pc().CharAt(2, 2)), 0xDA);
    EXPECT_EQ(pc().AttributeAt(2, 2), kBackAttribute);
    EXPECT_EQ(pc().AttributeAt(4, 6), kBackAttribute);
}

TEST_F(ScreenTest, FillWindowBlanksTheWholeScreen) {
    RunScenario("fill 1 1 25 80 23 -1");
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(Row(row), std::string(80, ' ')) << row;
        // ASSERT ends the test at the first wrong attribute; EXPECT could report up to 2000 of
        // them.
        for (int column = 1; column <= 80; ++column) ASSERT_EQ(pc().AttributeAt(row, column), 23);
    }
    EXPECT_EQ(Memory(kColour + kPageBytes / 16, 1)[0], kBack);
}

TEST_F(ScreenTest, FillWindowRectangleAndKeepAttribute) {
    RunScenario("fill 3 4 5 9 -1 255");
    EXPECT_EQ(Row(3).substr(2, 8), "x      x");
    EXPECT_EQ(Row(5).substr(2, 8), "x      x");
    EXPECT_EQ(pc().AttributeAt(4, 5), kBackAttribute);
    // Rows 3 to 5 by columns 4 to 9 are 3 * 6 = 18 cells, counted through their blanks since the
    // attributes stay.
    EXPECT_EQ(CountTouched(), 18);
}

// Rectangles outside what callers may pass draw nothing.
const char* const kNothingDrawn[] = {
    "fill 5 5 4 5 23 -1",   // bottom above top
    "fill 5 6 5 5 23 -1",   // right before left
    "fill 0 1 3 3 23 -1",   // row 0
    "fill 1 1 3 81 23 -1",  // past the last column
    "fill 1 1 26 80 23 -1", // past the end of the page
    "frame 10 25 11 55 2 31 -1",  // no inner row
    "frame 10 25 12 26 2 31 -1",  // no inner column
    "frame 1 0 3 5 2 31 -1",      // column 0
};

class NothingDrawnTest : public ScreenTest, public testing::WithParamInterface<const char*> {};

// A bad rectangle is refused as a whole and not clipped: for columns 1 to 81 even the cells that
// do lie on the screen must stay as they were.
TEST_P(NothingDrawnTest, RectangleOffThePage) {
    RunScenario(GetParam());
    EXPECT_EQ(CountTouched(), 0);
    EXPECT_EQ(Memory(kColour + kPageBytes / 16, 1)[0], kBack);
}

// The command becomes the test name without blanks and signs: "fill 5 5 4 5 23 -1" gives
// fill5545231. A new entry must stay distinct in that form.
INSTANTIATE_TEST_SUITE_P(Rectangles, NothingDrawnTest, testing::ValuesIn(kNothingDrawn),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return NameOf(info.param);
                         });

TEST_F(ScreenTest, PrintAtWritesAt160BytesARow) {
    RunScenario("printat 3 5 112 Hello");
    // Columns 4 to 10, so the untouched cell on either side of the word is checked too.
    EXPECT_EQ(Row(3).substr(3, 7), "xHellox");
    EXPECT_EQ(pc().AttributeAt(3, 5), 112);
}

TEST_F(ScreenTest, PrintAtWritesFFhAsAnAttribute) {
    RunScenario("printat 4 1 -1 Q");
    EXPECT_EQ(pc().CharAt(4, 1), 'Q');
    EXPECT_EQ(pc().AttributeAt(4, 1), 0xFF);
}

TEST_F(ScreenTest, PrintAtKeepsItsFirstChoiceOfSegment) {
    RunScenario("printat_sticky");
    EXPECT_EQ(Row(1).substr(0, 3), "ABx");
}

TEST_F(ScreenTest, PrintAtStopsAtTheEndOfThePage) {
    // The limit is the page size and not the row count: row 26 is accepted as long as bytes
    // remain, and Y and Z are dropped.
    RunScenario("printat 26 47 30 WXYZ");  // 4000 + 92 bytes: two cells left
    auto page0 = Memory(kColour, kPageBytes);
    EXPECT_EQ(page0[kPageBytes - 4], 'W');
    EXPECT_EQ(page0[kPageBytes - 2], 'X');
    EXPECT_EQ(Memory(kColour + kPageBytes / 16, 1)[0], kBack);
}

TEST_F(ScreenTest, PrintAtBeforeThePageWritesNothing) {
    // Row 0 would lie 160 bytes before the start of the page.
    RunScenario("printat 0 1 30 NO");
    EXPECT_EQ(CountTouched(), 0);
}

class MonochromeScreenTest : public ToolkitPc {
protected:
    // The adapter is set before the test first uses pc(). There is no pattern fill here, as the
    // colour page does not exist; the tests fill B000h themselves.
    void SetUp() override { config.adapter = testpc::Adapter::Mda; }
};

// An MDA has nothing at B800h: a write there would vanish, so the guard catches it.
TEST_F(MonochromeScreenTest, PrintAtUsesB000) {
    FillMemory(0xB000, 4000, kBack, 0x07);
    pc().GuardVideoWrites({true, {}});
    RunScenario("printat 2 3 112 MONO");
    // Row 2, column 3 is again offset 164, so reading 172 bytes is enough to reach it.
    EXPECT_EQ(Memory(0xB000, 160 + 12)[160 + 4], 'M');
}

TEST_F(MonochromeScreenTest, FillWindowUsesB000) {
    FillMemory(0xB000, 4000, kBack, 0x07);
    RunScenario("fill 1 1 1 2 112 -1");
    EXPECT_EQ(Memory(0xB000, 4), (std::vector<uint8_t>{' ', 112, ' ', 112}));
}

// Every cell waits for the retrace: the cells land where they belong and
// none of the writes shows as snow.
class CgaScreenTest : public ToolkitPc {
protected:
    void SetUp() override { config.adapter = testpc::Adapter::Cga; }
    // Adds the snow check to every test of this fixture. The count is read before the base class
    // tears down, and that call must stay in the override.
    void TearDown() override {
        EXPECT_EQ(pc().SnowWrites(), 0u) << "writes outside the retrace";
        ToolkitPc::TearDown();
    }
};

TEST_F(CgaScreenTest, FillWindow) {
    RunScenario("fill 1 1 2 80 23 -1");
    EXPECT_EQ(Row(2), std::string(80, ' '));
    EXPECT_EQ(pc().AttributeAt(2, 80), 23);
}

TEST_F(CgaScreenTest, PrintAtCursorKeepAttribute) {
    // This fixture fills nothing by itself, so one row of 160 bytes is prepared: it gives the
    // attribute to keep and the 'x' expected behind the 12 characters.
    FillMemory(kColour, 160, 'x', 23);
    RunScenario("cursor 0 1 1 -1 -1 CGA+CGA+CGA+");
    EXPECT_EQ(Row(1).substr(0, 13), "CGA+CGA+CGA+x");
    EXPECT_EQ(pc().AttributeAt(1, 1), 23);
}

TEST_F(CgaScreenTest, DrawFrame) {
    // Three by three is the smallest frame that still has an inner cell.
    RunScenario("frame 1 1 3 3 1 30 -1");
    EXPECT_EQ(uint8_t(pc().CharAt(3, 3)), 0xD9);
    EXPECT_EQ(pc().AttributeAt(3, 3), 30);
}

TEST_F(CgaScreenTest, PrintAt) {
    RunScenario("printat 3 1 30 snow");
    EXPECT_EQ(Row(3).substr(0, 4), "snow");
}

// After a font load to 80 x 50 DOSBox leaves 0040:004C at 4096; rows 26 to
// 50 are still on the page and get written.
class FiftyRowScreenTest : public ToolkitPc {
protected:
    void SetUp() override {
        // mov ax,1112h; mov bl,0; int 10h (the 8x8 font: 50 rows); mov ax,4C00h; int 21h
        pc().Files().AddFile("\\FONT.COM", std::vector<uint8_t>{0xB8, 0x12, 0x11, 0xB3, 0x00, 0xCD, 0x10,
                                                                0xB8, 0x00, 0x4C, 0xCD, 0x21});
        StartDos("FONT.COM");
        // A fatal failure in SetUp skips the test body, so the test never runs on a 25-row screen.
        ASSERT_EQ(pc().TextRows(), 50);
        // Fifty rows need 8000 bytes, but this word says 4096, which ends within row 26. Output
        // limited by the word alone would not reach the rows tested here.
        pc().WriteWord(0x40, 0x4C, 4096);
    }
};

TEST_F(FiftyRowScreenTest, WritesReachRowFifty) {
    // The screen keeps its content from one run to the next: the blanks written here are what the
    // later checks find behind "row forty-eight".
    RunScenario("fill 26 1 50 80 23 -1");
    EXPECT_EQ(pc().AttributeAt(50, 80), 23);
    EXPECT_EQ(pc().AttributeAt(26, 1), 23);
    RunScenario("frame 30 10 45 40 2 30 -1");
    EXPECT_EQ(pc().CharAt(45, 40), 0xBC);
    EXPECT_EQ(pc().CharAt(30, 10), 0xC9);
    RunScenario("cursor 0 48 3 30 -1 row forty-eight");
    EXPECT_EQ(Row(48).substr(2, 16), "row forty-eight ");
    RunScenario("printat 49 70 30 at the end and beyond");
    // Columns 70 to 80 take 11 characters, up to and including the blank after "end"; the rest
    // continues at column 1 of row 50.
    EXPECT_EQ(Row(49).substr(69), "at the end ");
    EXPECT_EQ(Row(50).substr(0, 10), "and beyond");
}

struct StateCase {
    testpc::Adapter adapter;
    uint8_t lastRow;  // poked into 0040:0084
    int rows;
};
// Without the cast the byte would be printed as a character.
void PrintTo(const StateCase& c, std::ostream* os) { *os << int(c.lastRow); }

// The BIOS byte holds the number of rows less one, so 42 means 43 rows. On CGA and MDA it must be
// ignored: 49 is poked there and 25 rows are still expected.
const StateCase kStateCases[] = {
    {testpc::Adapter::VgaColour, 24, 25},
    {testpc::Adapter::VgaColour, 49, 50},
    {testpc::Adapter::EgaColour, 42, 43},
    {testpc::Adapter::Cga, 49, 25},
    {testpc::Adapter::Mda, 49, 25},
};

class StateTest : public ToolkitPc, public testing::WithParamInterface<StateCase> {};

TEST_P(StateTest, RowsByTheAdapter) {
    config.adapter = GetParam().adapter;
    // Changes only the BIOS byte and not the video mode, so the reported row count shows whether
    // the byte was used.
    pc().WriteByte(0x40, 0x84, GetParam().lastRow);
    auto report = RunScenario("state");
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(Number(report[0], "rows"), GetParam().rows);
    EXPECT_EQ(Number(report[0], "columns"), 80);
    EXPECT_EQ(Number(report[0], "page"), 0);
    // Mode and page size are compared with what the machine holds after the run, so the table
    // needs no columns for them.
    EXPECT_EQ(Number(report[0], "mode"), pc().VideoMode());
    EXPECT_EQ(Number(report[0], "bytes"), pc().ReadWord(0x40, 0x4C));
}

// The row count is part of the name because the VGA adapter appears twice in the table.
INSTANTIATE_TEST_SUITE_P(Adapters, StateTest, testing::ValuesIn(kStateCases),
                         [](const testing::TestParamInfo<StateCase>& info) {
                             return NameOf(testpc::AdapterName(info.param.adapter)) +
                                    std::to_string(info.param.rows) + "rows";
                         });
}  // namespace
}  // namespace toolkit_test
