// Mouse, printer, keyboard and delay through their BIOS and driver services.
#include <cstdio>
#include <cstring>
#include <set>

#include "scenario.h"

namespace toolkit_test {
namespace {
using testpc::MouseMode;

// reset is the driver's answer as a signed word, so FFFFh reads as -1. driverUsed tells whether
// the program goes on to use the driver after that.
struct MouseCase {
    const char* name;
    MouseMode mode;
    int reset;
    bool driverUsed;
};
void PrintTo(const MouseCase& c, std::ostream* os) { *os << c.name; }

const MouseCase kMouseCases[] = {
    {"driver and mouse", MouseMode::Present, -1, true},
    {"driver without mouse", MouseMode::NoMouse, 0, false},
    {"no driver", MouseMode::Absent, 0, false},
};

class MouseTest : public ToolkitPc, public testing::WithParamInterface<MouseCase> {};

// The program stops twice for a key. The mouse is moved and its buttons are pressed during the
// first stop, and released during the second, so a reading with buttons 3 can only come from
// between the two. The cursor is visible at the first stop and hidden at the second.
TEST_P(MouseTest, ResetReadShowPlace) {
    const MouseCase& c = GetParam();
    config.mouse = c.mode;
    StartToWait("mouse");
    EXPECT_EQ(pc().MouseCursorVisible(), c.driverUsed);
    pc().MoveMouseToCell(1, 10);
    // Bits 0 and 1: left and right button together.
    pc().SetMouseButtons(3);
    QueueKeys("Enter");
    RunToWait();
    EXPECT_FALSE(pc().MouseCursorVisible());
    pc().SetMouseButtons(0);
    QueueKeys("Enter");
    Continue(testpc::Until::Exit());
    ASSERT_EQ(Last().reason, testpc::StopReason::Exited);
    auto report = ParseReport(pc().Stdout());
    ASSERT_EQ(report.size(), 4u) << pc().Stdout();
    EXPECT_EQ(Number(report[0], "reset"), c.reset);
    // Without a driver no call at all; with a driver but no mouse only the reset.
    if (c.mode == MouseMode::Absent) EXPECT_EQ(pc().InterruptsIssued(0x33), 0u);
    if (c.mode == MouseMode::NoMouse) EXPECT_EQ(pc().InterruptsIssued(0x33), 1u);
    // The flag is a byte, so a true value with all bits set prints as 255.
    EXPECT_EQ(Number(report[0], "present"), c.driverUsed ? 255 : 0);
    if (c.driverUsed) {
        // The driver counts 8 units per text cell from zero: column 10 gives (10 - 1) * 8 = 72,
        // row 1 gives 0.
        EXPECT_EQ(Number(report[2], "x"), 72);
        EXPECT_EQ(Number(report[2], "y"), 0);
        EXPECT_EQ(Number(report[2], "buttons"), 3);
        EXPECT_EQ(Number(report[3], "x"), 72);
        EXPECT_EQ(Number(report[3], "y"), 0);
    } else {
        // The emulated mouse was moved and clicked in these cases too, yet the later report lines
        // must show zeros.
        for (size_t line = 1; line < 4; ++line) {
            EXPECT_EQ(Number(report[line], "x"), 0);
            EXPECT_EQ(Number(report[line], "y"), 0);
            EXPECT_EQ(Number(report[line], "buttons"), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, MouseTest, testing::ValuesIn(kMouseCases),
                         [](const testing::TestParamInfo<MouseCase>& info) { return NameOf(info.param.name); });

// The software text cursor as the driver shows it over a cell of 'A's.
struct CursorShapeCase {
    int foreground, background;
    uint8_t cell;   // attribute under the cursor
    uint8_t shown;  // attribute the cell shows
};
void PrintTo(const CursorShapeCase& c, std::ostream* os) {
    *os << c.foreground << ", " << c.background;
}

// For -1, 1 over 4Ah the masks keep the low half and set the high one: (4Ah AND 0Fh) XOR 10h =
// 1Ah. For 14, -1 it is the other way round: (4Ah AND F0h) XOR 0Eh = 4Eh.
const CursorShapeCase kCursorShapeCases[] = {
    {0, 3, 0x1E, 0x30},  {7, 7, 0x1E, 0x77},   {0, 15, 0x1E, 0x70},  {-1, -1, 0x1E, 0x1E},
    {-2, -2, 0x1E, 0x61}, {-1, 1, 0x4A, 0x1A}, {14, -1, 0x4A, 0x4E},
};

// The mask with 15 lets callers pass a whole attribute: 1Eh selects colour 14, its foreground, and
// 1Eh >> 4 selects colour 1, its background.
uint32_t TextColour(int index) {
    static const uint32_t kColours[16] = {
        0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    return kColours[index & 15];
}

class CursorShapeTest : public ToolkitPc, public testing::WithParamInterface<CursorShapeCase> {};

// Checks pixels rather than memory. The screen is filled with a letter because its cell shows both
// foreground and background, so the set of colours found in a cell reveals its whole attribute.
TEST_P(CursorShapeTest, CellColoursUnderTheCursor) {
    const CursorShapeCase& c = GetParam();
    config.mouse = MouseMode::Present;
    FillMemory(0xB800, 4000, 'A', c.cell);
    StartToWait("mouse " + std::to_string(c.foreground) + " " + std::to_string(c.background));
    pc().MoveMouseToCell(5, 10);
    testpc::RgbImage image = pc().Render();
    std::set<uint32_t> under, beside;
    // Cells are 8 by 16 pixels. Row 5 covers y 64 to 79 and column 10 covers x 72 to 79; the cell
    // to its right must keep its own colours.
    for (int y = 4 * 16; y < 5 * 16; ++y)
        for (int x = 0; x < 8; ++x) {
            under.insert(image.Pixel(9 * 8 + x, y));
            beside.insert(image.Pixel(10 * 8 + x, y));
        }
    EXPECT_EQ(under, (std::set<uint32_t>{TextColour(c.shown), TextColour(c.shown >> 4)}));
    EXPECT_EQ(beside, (std::set<uint32_t>{TextColour(c.cell), TextColour(c.cell >> 4)}));
    // One Enter for each of the program's two stops.
    QueueKeys("Enter,Enter");
    Continue(testpc::Until::Exit());
}

INSTANTIATE_TEST_SUITE_P(Shapes, CursorShapeTest, testing::ValuesIn(kCursorShapeCases),
                         [](const testing::TestParamInfo<CursorShapeCase>& info) {
                             // Adding 2 turns -2 into 0, since a minus sign is not allowed in a
                             // test name. The index makes each name unique.
                             return NameOf(std::to_string(info.index) + "fg" +
                                           std::to_string(info.param.foreground + 2) + "bg" +
                                           std::to_string(info.param.background + 2));
                         });

// sent includes the character whose status made the probe give up, so a printer that fails at once
// has still been offered the space.
struct PrinterCase {
    std::vector<uint8_t> statuses;  // one per INT 17h call
    int ready;
    std::string sent;               // characters offered to the printer
};
void PrintTo(const PrinterCase& c, std::ostream* os) { *os << "ready " << c.ready; }

const PrinterCase kPrinterCases[] = {
    {{0x90}, -1, " \b"},
    {{0x10}, -1, " \b"},        // busy counts as ready
    {{0xD0}, -1, " \b"},        // so does acknowledge
    {{0x30}, 0, " "},           // out of paper: no backspace
    {{0x01}, 0, " "},           // time-out
    {{0x18}, 0, " "},           // I/O error
    {{0x92}, 0, " "},           // a reserved bit
    {{0x90, 0x30}, 0, " \b"},   // ready for the space only
};

class PrinterTest : public ToolkitPc, public testing::WithParamInterface<PrinterCase> {};

// The probe prints a space and, if the status is good, a backspace that steps back over it. Both
// must succeed: statuses 90h and then 30h send both characters and still report 0.
TEST_P(PrinterTest, ProbeWithSpaceAndBackspace) {
    pc().SetPrinterStatusSequence(GetParam().statuses);
    auto report = RunScenario("printer 1");
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(Number(report[0], "ready"), GetParam().ready);
    std::string sent;
    for (const testpc::PrinterCall& call : pc().PrinterLog()) {
        EXPECT_EQ(call.function, 0);
        // The program counts printers from 1, the BIOS from 0.
        EXPECT_EQ(call.printer, 0);
        sent += char(call.character);
    }
    EXPECT_EQ(sent, GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(Statuses, PrinterTest, testing::ValuesIn(kPrinterCases),
                         [](const testing::TestParamInfo<PrinterCase>& info) {
                             // Named after the status bytes because the ready value repeats: 90h
                             // and 30h give status9030.
                             std::string name = "status";
                             for (uint8_t status : info.param.statuses) {
                                 char hex[4];
                                 std::snprintf(hex, sizeof hex, "%02X", status);
                                 name += hex;
                             }
                             return name;
                         });

TEST_F(ToolkitPc, PrinterNumberTwoIsBiosPrinterOne) {
    RunScenario("printer 2");
    // The next line reads the first log entry, so an empty log has to end the test here.
    ASSERT_FALSE(pc().PrinterLog().empty());
    EXPECT_EQ(pc().PrinterLog()[0].printer, 1);
}

TEST_F(ToolkitPc, PrintLineSendsTextAndLineEndToPrn) {
    RunScenario("printline Hello world");
    EXPECT_EQ(pc().PrnOutput(), "Hello world\r\n");
    EXPECT_TRUE(pc().PrinterLog().empty());  // DOS, not the BIOS
}

TEST_F(ToolkitPc, PrintLineOfEmptyTextSendsOnlyTheLineEnd) {
    RunScenario("printline");
    EXPECT_EQ(pc().PrnOutput(), "\r\n");
}

// A key without a character is reported as its negated scan code: F5 has 3Fh, hence -63, and Left
// has 4Bh, hence -75. The others give their character codes.
TEST_F(ToolkitPc, ReadKeyCodeSignsExtendedKeys) {
    QueueKeys("F5,7,Left,Enter,Esc");
    auto report = RunScenario("keys");
    ASSERT_EQ(report.size(), 5u) << pc().Stdout();
    const int expected[] = {-63, 55, -75, 13, 27};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Number(report[i], "key"), expected[i]);
}

TEST_F(ToolkitPc, ReadKeyCodeWithNoKeyReturnsZeroAtOnce) {
    auto report = RunScenario("idle");  // a wait would hang the run
    ASSERT_EQ(report.size(), 1u) << pc().Stdout();
    EXPECT_EQ(Number(report[0], "idle"), 0);
}

struct EditCase {
    const char* field;  // '_' for a blank
    const char* keys;
    const char* result;
    int cursorColumn;   // where the cursor ends; the field starts at column 10
};
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.field << " " << c.keys; }

// Typing overwrites and moves right, but not past the last position. With four columns from 10 on,
// the digits 1 to 4 leave the cursor at 13, where 5 replaces the 4. In the fourth row the cursor
// goes 10, 11, 12 and back to 11, where X replaces b and moves it to 12.
const EditCase kEditCases[] = {
    {"____", "1,2,Enter", "12  ", 12},
    {"____", "1,2,3,4,5,Enter", "1235", 13},      // the last position takes both
    {"abcd", "Backspace,X,Enter", "Xbcd", 11},    // Backspace at the start does nothing
    {"abcd", "Right,Right,Backspace,X,Enter", "aXcd", 12},  // Backspace only moves left
    {"abcd", "Right,Left,Y,Enter", "Ybcd", 11},
    {"abcd", "Up,Down,Home,End,F1,PgDn,Z,Enter", "Zbcd", 11},  // ignored keys
    {"____", "7,Esc", "7   ", 11},                // Esc keeps what was typed
    {"ab", "Right,Right,Right,Enter", "ab", 11},  // Right stops at the last position
};

class EditTest : public ToolkitPc, public testing::WithParamInterface<EditCase> {};

TEST_P(EditTest, OverwriteEditing) {
    const EditCase& c = GetParam();
    // The word at 0040:0060 holds the cursor shape. Starting with a hidden cursor proves that the
    // edit itself makes it visible, which is checked below.
    pc().WriteWord(0x40, 0x60, 0x2607);  // the cursor hidden (start line bit 5)
    QueueKeys(c.keys);
    // The program waits for one more key before it reports, so the screen
    // shows what the edit left.
    StartToWait(std::string("edit 5 10 112 ") + c.field);
    // The row string counts from 0, so screen column 10 is index 9.
    EXPECT_EQ(Row(5).substr(9, strlen(c.result)), c.result);
    // 112 is 70h, black on light grey, the attribute passed on the command line.
    EXPECT_EQ(pc().AttributeAt(5, 10), 112);
    EXPECT_EQ(pc().CursorState().row, 5);
    EXPECT_EQ(pc().CursorState().column, c.cursorColumn);
    EXPECT_FALSE(pc().CursorState().hidden);
    // Queued only after the screen checks; an earlier Enter would let the program run on before
    // they were made.
    QueueKeys("Enter");
    Continue(testpc::Until::Exit());
    auto report = ParseReport(pc().Stdout());
    ASSERT_EQ(report.size(), 1u) << pc().Stdout();
    EXPECT_EQ(Text(report[0], "field"), c.result);
}

INSTANTIATE_TEST_SUITE_P(Keys, EditTest, testing::ValuesIn(kEditCases),
                         [](const testing::TestParamInfo<EditCase>& info) {
                             // The index is added outside NameOf, so two cases stay apart even if
                             // their field and keys should turn into the same name.
                             return NameOf(std::string(info.param.field) + "_" + info.param.keys) +
                                    std::to_string(info.index);
                         });

// 440 units are 440 / 44 = 10 ticks. The limits leave one tick either way, because a delay can
// begin and end in the middle of a tick.
TEST_F(ToolkitPc, DelayIsCalibratedByTimerTicks) {
    auto report = RunScenario("delay 440");
    ASSERT_EQ(report.size(), 1u);
    EXPECT_GT(Number(report[0], "calibration"), 100);
    EXPECT_EQ(Number(report[0], "zero"), 0);
    // 44 units make a tick, whatever the machine's speed.
    EXPECT_GE(Number(report[0], "units"), 9);
    EXPECT_LE(Number(report[0], "units"), 11);
}
}  // namespace
}  // namespace toolkit_test
