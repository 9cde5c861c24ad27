// The help screen, the mouse, the ways out, and the mended cases.
#include <map>

#include "leaflet_pc.h"

namespace {
using leaflet_test::Document;
using leaflet_test::ReaderTest;
using testpc::StopReason;
using testpc::Until;

class Reader : public ReaderTest {
protected:
    Reader() { config.mouse = testpc::MouseMode::Present; }

    // The help screen as the reader's users know it: each text on its row
    // from column 3 inside a double frame, every other inner row empty.
    void ExpectHelpScreen() {
        static const std::map<int, std::string> kTexts = {
            {3, "F1 => Help, this screen."},
            {4, "F2 => Prints the text bounded by F3 and F4"},
            {5, "F3 => Marks the beginning of the text to print."},
            {6, "F4 => Marks the end of the text to print."},
            {7, "F5 => Goes to the page asked for."},
            {8, "Cursor Up and Down => places the cursor on a line to be marked for printing."},
            {9, "Cursor left => Shifts the text one space to the left."},
            {10, "Cursor right => Shifts the text one space right."},
            {11, "Use PgUp and PgDn to flip to the next or the previous page."},
            {12, "Home => brings you back to the first page."},
            {13, "End => goes to the last page accessed."},
            {15, "MOUSE => click left button on the commands on the 1st line ex.:PGDN"},
            {16, "         clicking the left button on the text places the printing markers."},
            {17, "         clicking the right button will start the printing as F2."},
            {19, "The number of current page and of the last (24 lines) page is shown."},
            {23, "ESC quits the program and returns to the DOS prompt"},
        };
        const std::string top = Row(1);
        EXPECT_EQ(top.substr(34, 4), "HELP");
        EXPECT_EQ(pc().AttributeAt(1, 35), 0x1F);
        EXPECT_EQ(pc().CharAt(1, 1), 0xC9);
        EXPECT_EQ(pc().CharAt(25, 80), 0xBC);
        EXPECT_EQ(pc().CharAt(25, 40), 0xCD);
        for (int row = 2; row <= 24; ++row) {
            const std::string shown = Row(row);
            ASSERT_EQ(uint8_t(shown[0]), 0xBA) << row;
            ASSERT_EQ(uint8_t(shown[79]), 0xBA) << row;
            auto text = kTexts.find(row);
            std::string inside = " " + (text == kTexts.end() ? "" : text->second);
            inside.resize(78, ' ');
            ASSERT_EQ(shown.substr(1, 78), inside) << "row " << row;
            ASSERT_EQ(pc().AttributeAt(row, 3), 0x70) << row;
        }
    }
    void ExpectEndedCleanly(const testpc::RunResult& end) {
        EXPECT_EQ(end.reason, StopReason::Exited);
        EXPECT_EQ(end.returnCode, 0);
        EXPECT_EQ(pc().VideoMode(), 3);
        EXPECT_EQ(pc().TextRows(), 25);
        for (int row = 2; row <= 25; ++row) EXPECT_EQ(Row(row), std::string(80, ' ')) << row;  // cleared
        EXPECT_EQ(pc().CursorState().row, 1);
        EXPECT_EQ(pc().CursorState().column, 1);
        EXPECT_TRUE(pc().MouseCursorVisible());
    }
};

TEST_F(Reader, HelpScreenShowsItsTextsAndReturnsToThePage) {
    StartReader();
    Press("PgDn,F1");
    ExpectHelpScreen();
    Shot("-help-screen");
    Press("Enter");
    EXPECT_EQ(PageField(), FieldFor(2, shipped.PageCountText()));
    ExpectPage(shipped, 2);
    Press("PgDn");  // the file position is the page's again
    ExpectPage(shipped, 3);
}

struct CloseCase {
    const char* name;
    const char* key;     // pressed, or nullptr for a click
    uint16_t buttons;    // clicked when key is nullptr
    bool closes;
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }


class HelpClose : public Reader, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(HelpClose, OnlyAKeyOrTheLeftButtonAloneCloses) {
    StartReader();
    Press("F1");
    const CloseCase& c = GetParam();
    if (c.key) {
        Press(c.key);
    } else {
        Click(20, 40, c.buttons);
    }
    if (c.closes) {
        EXPECT_EQ(Row(1).substr(0, 5), "FOLIO");
        ExpectPage(shipped, 1);
    } else {
        ExpectHelpScreen();
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, HelpClose, ::testing::Values(
    CloseCase{"Letter", "A", 0, true},
    CloseCase{"Esc", "Esc", 0, true},
    CloseCase{"FunctionKey", "F1", 0, true},
    CloseCase{"LeftButton", nullptr, 1, true},
    CloseCase{"RightButton", nullptr, 2, false},
    CloseCase{"BothButtons", nullptr, 3, false}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// The left button that closes the help is still down when the page comes
// back; the reader waits for its release, so that it is not taken as a
// click into the text as well.
TEST_F(Reader, ClosingHelpWithAClickSetsNoMarker) {
    StartReader();
    Press("F1");
    ExpectHelpScreen();
    pc().MoveMouseToCell(20, 40);
    pc().SetMouseButtons(1);
    Continue(Until::Ticks(10));
    pc().SetMouseButtons(0);
    Continue(Until::Ticks(10));
    Continue();
    EXPECT_EQ(Row(1).substr(0, 5), "FOLIO");
    ExpectPage(shipped, 1);
    EXPECT_EQ(pc().AttributeAt(20, 1), 0x70) << "no start marker";
    EXPECT_EQ(pc().CursorState().row, 2) << "the cursor stays where it was";
    Press("F2");  // nothing marked: nothing printed
    EXPECT_EQ(pc().PrnOutput(), "");
}

TEST_F(Reader, MouseWordsOnRow1) {
    StartReader();
    Click(1, 17);  // PGDN
    EXPECT_EQ(PageField(), FieldFor(2, shipped.PageCountText()));
    Click(1, 15);  // between PGUP and PGDN: nothing, not PGDN again
    EXPECT_EQ(PageField(), FieldFor(2, shipped.PageCountText()));
    Click(1, 60);  // on the page field
    EXPECT_EQ(PageField(), FieldFor(2, shipped.PageCountText()));
    Click(1, 49);  // Right
    ExpectPage(shipped, 2, 2);
    Click(1, 43);  // Left
    ExpectPage(shipped, 2, 1);
    Click(1, 11);  // PGUP
    EXPECT_EQ(PageField(), FieldFor(1, shipped.PageCountText()));
    Click(1, 20);
    Click(1, 20);
    Click(1, 29);  // END
    EXPECT_EQ(PageField(), FieldFor(3, shipped.PageCountText()));
    Click(1, 26);  // HOME
    EXPECT_EQ(PageField(), FieldFor(1, shipped.PageCountText()));
    Click(1, 34);  // F1=HELP
    ExpectHelpScreen();
    Press("Space");
    pc().MoveMouseToCell(1, 80);  // ESC TO END
    pc().SetMouseButtons(1);
    ExpectEndedCleanly(Continue(Until::Exit()));
}

TEST_F(Reader, ClicksIntoTheTextSetTheMarkersInTurn) {
    StartReader();
    Click(7, 30);
    EXPECT_EQ(pc().CursorState().row, 7);
    EXPECT_EQ(pc().CursorState().column, 30);
    EXPECT_EQ(pc().AttributeAt(7, 1), 0x50);
    Press("Up,F4");  // keys do not change which marker the next click sets
    EXPECT_EQ(pc().CursorState().row, 6);
    EXPECT_EQ(pc().CursorState().column, 30);
    EXPECT_EQ(pc().AttributeAt(6, 2), 0x40);
    Click(9, 5);
    EXPECT_EQ(pc().AttributeAt(9, 2), 0x40);
    EXPECT_EQ(pc().AttributeAt(6, 2), 0x70);
    Click(4, 10);
    EXPECT_EQ(pc().AttributeAt(4, 1), 0x50);
    EXPECT_EQ(pc().AttributeAt(7, 1), 0x70);
}

TEST_F(Reader, KeyPressedWhileTheLeftButtonIsHeldIsLost) {
    StartReader();
    pc().MoveMouseToCell(10, 5);
    pc().SetMouseButtons(1);
    Continue(Until::Ticks(3));
    pc().PressKey("PgDn");
    Continue(Until::Ticks(8));  // several polls, each with the button down
    pc().SetMouseButtons(0);
    Continue();
    EXPECT_EQ(PageField(), FieldFor(1, shipped.PageCountText()));
    EXPECT_EQ(pc().CursorState().row, 10);
    EXPECT_EQ(pc().CursorState().column, 5);
}

// The driver puts back the cell it saved when the pointer moves or hides:
// a page drawn under the visible pointer would get the old page's character
// back there, and the pointer itself would be gone.
TEST_F(Reader, PointerCellFollowsThePageAfterPgDn) {
    StartReader();
    int row = 0, column = 0;
    for (int r = 2; r <= 25 && !row; ++r)
        for (int c = 1; c <= 80 && !row; ++c)
            if (shipped.Shown(1, r)[size_t(c - 1)] != shipped.Shown(2, r)[size_t(c - 1)]) row = r, column = c;
    ASSERT_NE(row, 0);
    pc().MoveMouseToCell(row, column);
    Press("PgDn");
    const uint8_t pageTwo = uint8_t(shipped.Shown(2, row)[size_t(column - 1)]);
    EXPECT_EQ(pc().CharAt(row, column), pageTwo);
    EXPECT_EQ(pc().AttributeAt(row, column), 0x30) << "the pointer is still shown";
    pc().MoveMouseToCell(row + (row < 25 ? 1 : -1), column);
    EXPECT_EQ(pc().CharAt(row, column), pageTwo) << "page 2's character, not page 1's";
    EXPECT_EQ(pc().AttributeAt(row, column), 0x70);
    ExpectPage(shipped, 2);
}

// The go-to window and the printer message are drawn with the pointer
// hidden: over them it shows again, on their own cells.
TEST_F(Reader, PointerStaysShownOverTheDialogs) {
    config.printerStatus = 0x30;  // out of paper
    StartReader();
    pc().MoveMouseToCell(11, 31);  // on "to" of "Go to what page ?"
    Press("F5");
    EXPECT_EQ(pc().CharAt(11, 31), 't');
    EXPECT_EQ(pc().AttributeAt(11, 31), 0x30);
    Press("Esc");
    Press("F3,F4,F2");
    ASSERT_EQ(Row(11).substr(17, 7), "Printer");
    EXPECT_EQ(pc().CharAt(11, 31), 'e') << "of \"ready\"";
    EXPECT_EQ(pc().AttributeAt(11, 31), 0x30);
    Press("Space");
    Press("Space");
    ExpectPage(shipped, 1);
}

TEST_F(Reader, CursorStaysOnTheTextRows) {
    StartReader();
    Press("Up");
    EXPECT_EQ(pc().CursorState().row, 2);
    PressTimes("Down", 30);
    EXPECT_EQ(pc().CursorState().row, 25);
    EXPECT_EQ(pc().CursorState().column, 1);
}

TEST_F(Reader, HelpPageEndsOnAClickIntoTheText) {
    StartReader(" 2048");
    Press("Down,Right,F1,F2,F5");
    Press("3,Enter");
    EXPECT_EQ(Row(1).substr(10, 4), "HELP");  // F1 did nothing; the dialog's answer changes no page
    EXPECT_EQ(pc().CursorState().row, 3);
    pc().MoveMouseToCell(10, 10);
    pc().SetMouseButtons(1);
    testpc::RunResult end = Continue(Until::Exit());
    EXPECT_EQ(end.reason, StopReason::Exited);
    EXPECT_EQ(end.returnCode, 0);
}

TEST_F(Reader, EscEndsCleanly) {
    StartReader();
    Press("PgDn");
    pc().PressKey("Esc");
    ExpectEndedCleanly(Continue(Until::Exit()));
}

// Ctrl-C and Ctrl-Break end the reader as Esc does, instead of DOS ending
// it with the reader's screen left behind.
struct BreakCase {
    const char* name;
    const char* key;
    bool duringPause;  // pressed while the reader pauses, so it sees the key before DOS does
};
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class BreakKey : public Reader, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(BreakKey, EndsTheReaderCleanly) {
    uint32_t breakVector = pc().Vector(0x1B);
    uint32_t exitVector = pc().Vector(0x23);
    StartReader();
    if (GetParam().duringPause) Continue(Until::Ticks(1));
    pc().PressKey(GetParam().key);
    ExpectEndedCleanly(Continue(Until::Exit()));
    EXPECT_EQ(pc().Vector(0x1B), breakVector);
    EXPECT_EQ(pc().Vector(0x23), exitVector);
    // Taken before DOS saw it, a Ctrl-C is not echoed.
    if (GetParam().duringPause) EXPECT_EQ(pc().Stdout().find("^C"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Keys, BreakKey, ::testing::Values(
    BreakCase{"CtrlCDuringThePause", "Ctrl+C", true},
    BreakCase{"CtrlCThatDosTakes", "Ctrl+C", false},
    BreakCase{"CtrlBreak", "Ctrl+ScrollLock", false},
    BreakCase{"CtrlBreakDuringThePause", "Ctrl+ScrollLock", true}),
    [](const ::testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.name); });

// The geometry the reader found at start-up comes back at its end.
struct GeometryCase {
    const char* name;
    testpc::Adapter adapter;
    std::vector<uint8_t> setUp;  // a small program that sets the geometry
    int rows, columns;
    uint8_t mode;
};
void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.name; }

// Each ends with mov ah,1; mov cx,0105h; int 10h (a cursor of scan lines 1 to 5,
// which no mode set gives); mov ax,4C00h; int 21h.
// mov ax,1112h; mov bl,0; int 10h (the 8x8 font)
const std::vector<uint8_t> kFont8x8 = {0xB8, 0x12, 0x11, 0xB3, 0x00, 0xCD, 0x10, 0xB4, 0x01, 0xB9,
                                       0x05, 0x01, 0xCD, 0x10, 0xB8, 0x00, 0x4C, 0xCD, 0x21};
// nothing else: 80 by 25 as it was
const std::vector<uint8_t> kCursorOnly = {0xB4, 0x01, 0xB9, 0x05, 0x01, 0xCD, 0x10, 0xB8, 0x00, 0x4C, 0xCD, 0x21};
// mov ax,0001h; int 10h (40 by 25)
const std::vector<uint8_t> kMode1 = {0xB8, 0x01, 0x00, 0xCD, 0x10, 0xB4, 0x01, 0xB9, 0x05,
                                     0x01, 0xCD, 0x10, 0xB8, 0x00, 0x4C, 0xCD, 0x21};

class Geometry : public Reader, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(Geometry, ExitRestoresTheStartGeometry) {
    const GeometryCase& c = GetParam();
    config.adapter = c.adapter;
    pc().Files().AddFile("C:\\SETUP.COM", c.setUp);
    ASSERT_EQ(StartDos("C:\\SETUP.COM").reason, StopReason::Exited);
    ASSERT_EQ(pc().TextRows(), c.rows);
    ASSERT_EQ(pc().TextColumns(), c.columns);
    testpc::Cursor before = pc().CursorState();
    ASSERT_EQ(before.startLine, 1);
    ASSERT_EQ(before.endLine, 5);
    StartReader();
    EXPECT_EQ(pc().TextRows(), 25);
    EXPECT_EQ(pc().TextColumns(), 80);
    ExpectPage(shipped, 1);
    pc().PressKey("Esc");
    testpc::RunResult end = Continue(Until::Exit());
    EXPECT_EQ(end.reason, StopReason::Exited);
    EXPECT_EQ(pc().TextRows(), c.rows);
    EXPECT_EQ(pc().TextColumns(), c.columns);
    EXPECT_EQ(pc().VideoMode(), c.mode);
    EXPECT_EQ(pc().CursorState().startLine, before.startLine);
    EXPECT_EQ(pc().CursorState().endLine, before.endLine);
    EXPECT_FALSE(pc().CursorState().hidden);
}

INSTANTIATE_TEST_SUITE_P(Starts, Geometry, ::testing::Values(
    GeometryCase{"Vga80By25", testpc::Adapter::VgaColour, kCursorOnly, 25, 80, 3},
    GeometryCase{"Vga80By50", testpc::Adapter::VgaColour, kFont8x8, 50, 80, 3},
    GeometryCase{"Ega80By43", testpc::Adapter::EgaColour, kFont8x8, 43, 80, 3},
    GeometryCase{"Cga40By25", testpc::Adapter::Cga, kMode1, 25, 40, 1}),
    [](const ::testing::TestParamInfo<GeometryCase>& info) { return std::string(info.param.name); });

// Started through a path, or renamed, the reader still finds its document.
TEST_F(Reader, FindsItsOwnFileThroughThePathDosGives) {
    pc().Files().AddFile("C:\\BIN\\MANUAL.EXE", shipped.file);
    StartDos("C:\\BIN\\MANUAL.EXE", "", Until::KeyWait());
    ExpectPage(shipped, 1);
    Press("PgDn");
    ExpectPage(shipped, 2);
}

// DOS gives the program's path as long as it is: the reader opens it
// however long, not only up to the 64 characters of a file name it is given.
TEST_F(Reader, FindsItsOwnFileThroughALongPath) {
    for (int depth : {7, 10}) {
        std::string path = "C:";
        for (int d = 0; d < depth; ++d) path += "\\DIRECT" + std::to_string(d) + "X";
        path += "\\MANUAL12.EXE";
        ASSERT_GT(path.size(), 64u);
        pc().Files().AddFile(path, shipped.file);
        StartDos(path, "", Until::KeyWait());
        ExpectPage(shipped, 1);
        Press("PgDn");
        ExpectPage(shipped, 2);
        pc().PressKey("Esc");
        ASSERT_EQ(Continue(Until::Exit()).reason, StopReason::Exited) << path.size();
    }
}

// Gone once loaded, and no LEAFLET.EXE in the current directory: the pages
// are blank, paging and the dialog stay on page 1, and Esc still ends it.
TEST_F(Reader, WithoutItsFileThePagesStayBlank) {
    pc().Files().AddFile("C:\\BIN\\GONE.EXE", shipped.file);
    pc().Load("C:\\BIN\\GONE.EXE");
    ASSERT_TRUE(pc().Files().Remove(*testpc::FileSystem::Canonical("C:\\BIN\\GONE.EXE")));
    ASSERT_EQ(Continue().reason, StopReason::WaitingForKey);
    for (int row = 2; row <= 25; ++row) ASSERT_EQ(Row(row), std::string(80, ' ')) << row;
    Press("PgDn,End");
    EXPECT_EQ(PageField(), FieldFor(1, shipped.PageCountText()));
    Press("F5");
    Press("3,Enter");
    EXPECT_EQ(PageField(), FieldFor(1, shipped.PageCountText()));
    EXPECT_EQ(Row(12), std::string(80, ' '));
    pc().PressKey("Esc");
    ExpectEndedCleanly(Continue(Until::Exit()));
}

// A drive that does not answer: every file operation meets a critical
// error, which the reader's guard answers, so DOS never asks on the screen.
TEST_F(Reader, FailingDriveShowsNoDosPrompt) {
    struct Case {
        const char* name;
        bool fromStart;  // the drive fails before the reader opens its file, or after page 1
    };
    for (const Case& c : {Case{"from the start", true}, Case{"after page 1", false}}) {
        pc().Files().AddFile("C:\\LEAFLET.EXE", shipped.file);
        pc().Load("C:\\LEAFLET.EXE");
        if (c.fromStart) pc().FailDrive('C', {0x02, -1});
        ASSERT_EQ(Continue().reason, StopReason::WaitingForKey) << c.name;
        if (!c.fromStart) {
            ExpectPage(shipped, 1);
            pc().FailDrive('C', {0x02, -1});
        }
        Press("PgDn,PgDn,F5");
        Press("2,Enter");
        EXPECT_GT(pc().CriticalErrorsRaised(), 0) << c.name;
        EXPECT_EQ(pc().DosPromptsShown(), 0) << c.name;
        EXPECT_EQ(pc().ScreenUtf8().find("Abort"), std::string::npos) << c.name;
        EXPECT_EQ(Row(1).substr(0, 5), "FOLIO") << c.name;
        pc().PressKey("Esc");
        EXPECT_EQ(Continue(Until::Exit()).reason, StopReason::Exited) << c.name;
        pc().FailDrive('C', {0x02, 0});
    }
}

TEST_F(Reader, OnDos2OpensLeafletExeInTheCurrentDirectory) {
    config.dosMajor = 2;
    config.dosMinor = 11;
    StartReader();
    ExpectPage(shipped, 1);
}

// A document longer than the page table: paging stops at page 2000.
TEST_F(Reader, PagingStopsAtPage2000) {
    config.instructionBudget = 20'000'000'000ull;
    std::string text;
    for (int line = 0; line < 2003 * 24; ++line) text += "L" + std::to_string(line + 1) + "\r\n";
    Bytes file = leaflet_test::UncheckedReader(text + "\x1A", "9999");
    StartReader("", &file);
    Press("F5");
    Press("2,0,0,2,Enter");
    EXPECT_EQ(PageField(), FieldFor(2000, "9999"));
    EXPECT_EQ(Row(2).substr(0, 8), "L47977  ");  // line 1 of page 2000
    Press("PgDn");
    EXPECT_EQ(PageField(), FieldFor(2000, "9999"));
    Press("Home,End");
    EXPECT_EQ(PageField(), FieldFor(2000, "9999"));
    EXPECT_EQ(Row(25).substr(0, 8), "L48000  ");
}
}  // namespace
