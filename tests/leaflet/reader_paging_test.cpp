// Start-up, paging, the go-to dialog and the shift, on the shipped file.
#include "leaflet_pc.h"

namespace {
using leaflet_test::Document;
using leaflet_test::ReaderTest;
using testpc::StopReason;

// The text for columns 11 to 80. In normal mode the page field covers part of the long blank run,
// so the start screen test compares only the first 44 characters and the last ten.
const std::string kKeyHelp = "PGUP, PGDN, HOME, END, F1=HELP, Left, Right                 ESC TO END";

class ReaderPaging : public ReaderTest {};

TEST_F(ReaderPaging, StartScreen) {
    // The configuration has to be set before StartReader, which starts the machine with it.
    config.mouse = testpc::MouseMode::Present;
    // An assertion, because the screen checks below mean something only once the reader has drawn
    // its page and waits for a key.
    ASSERT_EQ(StartReader().reason, StopReason::WaitingForKey);
    std::string bar = Row(1);
    EXPECT_EQ(bar.substr(0, 10), "FOLIO     ");
    EXPECT_EQ(bar.substr(10, 44), kKeyHelp.substr(0, 44));
    EXPECT_EQ(PageField(), FieldFor(1, shipped.PageCountText()));
    EXPECT_EQ(bar.substr(70), "ESC TO END");
    // The count is right-aligned in four characters: 11 pages give "  11". It must have at most
    // four digits, or the unsigned subtraction would wrap.
    EXPECT_EQ(shipped.PageCountText(), std::string(4 - std::to_string(shipped.Pages()).size(), ' ') +
                                           std::to_string(shipped.Pages()));
    // Column 10 is left out because the mouse pointer changes its attribute, which is checked on
    // its own below.
    for (int column = 1; column <= 80; ++column)
        if (column != 10) ASSERT_EQ(pc().AttributeAt(1, column), 0x1F) << column;
    EXPECT_EQ(pc().AttributeAt(1, 10), 0x30) << "the mouse pointer, black on cyan";
    ExpectPage(shipped, 1);
    for (int column = 1; column <= 80; ++column) ASSERT_EQ(pc().AttributeAt(13, column), 0x70) << column;
    testpc::Cursor cursor = pc().CursorState();
    EXPECT_EQ(cursor.row, 2);
    EXPECT_EQ(cursor.column, 1);
    EXPECT_FALSE(cursor.hidden);
    EXPECT_TRUE(pc().MouseCursorVisible());
    // The pointer shows black on cyan over row 1, column 10 (a blank cell).
    testpc::RgbImage image = pc().Render();
    // Cells are 8 pixels wide, so column 10 covers x 72 to 79 and 9 * 8 + 4 = 76 lies in its
    // middle. The cell is blank, so the pixel shows the background colour.
    EXPECT_EQ(image.Pixel(9 * 8 + 4, 8), 0x00AAAAu);
    EXPECT_EQ(image.Pixel(8 * 8 + 4, 8), 0x0000AAu);  // column 9: the bar's own blue
    Shot("-first-page");
}

TEST_F(ReaderPaging, PagesToTheBlankLastPageAndBack) {
    StartReader();
    const int pages = shipped.Pages();
    for (int page = 2; page <= pages; ++page) {
        Press("PgDn");
        // Stops at the first wrong page, since every later step counts on the reader being where
        // the loop thinks it is.
        ASSERT_EQ(PageField(), FieldFor(page, shipped.PageCountText()));
        ExpectPage(shipped, page);
    }
    // The last page holds the line of the final 1Ah and is blank below it.
    EXPECT_EQ(Row(25), std::string(80, ' '));
    // On the last page PgDn has no effect, just as PgUp has none on page 1 at the end of the test.
    Press("PgDn");
    EXPECT_EQ(PageField(), FieldFor(pages, shipped.PageCountText()));
    for (int page = pages - 1; page >= 1; --page) {
        Press("PgUp");
        ASSERT_EQ(PageField(), FieldFor(page, shipped.PageCountText()));
        ExpectPage(shipped, page);
    }
    Press("PgUp");
    EXPECT_EQ(PageField(), FieldFor(1, shipped.PageCountText()));
    ExpectPage(shipped, 1);
}

// End goes to the furthest page reached so far, not to the end of the file: right after the start
// it stays on page 1, and after two PgDn and Home it returns to page 3.
TEST_F(ReaderPaging, HomeAndEndBeforeAndAfterPaging) {
    StartReader();
    Press("End");
    EXPECT_EQ(PageField(), FieldFor(1, shipped.PageCountText()));
    Press("PgDn,PgDn,Home");
    EXPECT_EQ(PageField(), FieldFor(1, shipped.PageCountText()));
    ExpectPage(shipped, 1);
    Press("End");
    EXPECT_EQ(PageField(), FieldFor(3, shipped.PageCountText()));
    ExpectPage(shipped, 3);
}

struct GoToCase {
    const char* name;
    const char* keys;  // typed into the dialog after F5, from page 2
    int page;          // shown afterwards
};
// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const GoToCase& c, std::ostream* os) { *os << c.name; }


class GoTo : public ReaderTest, public ::testing::WithParamInterface<GoToCase> {};

TEST_P(GoTo, ShowsTheAskedPageOrStays) {
    StartReader();
    // The Forward case needs a page 4 to go to.
    ASSERT_GE(shipped.Pages(), 4);
    // Starts from page 2, so that staying put can be told from a jump to page 1.
    Press("PgDn,F5");
    Press(GetParam().keys);
    EXPECT_EQ(PageField(), FieldFor(GetParam().page, shipped.PageCountText()));
    ExpectPage(shipped, GetParam().page);
}

// The entry has four positions. In 0,0,0,9,3 the 3 replaces the 9 in the last one, giving 0003,
// page 3. After 4 and Backspace the 3 takes the place of the 4. Esc accepts the number typed just
// as Enter does. The names become part of the test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Cases, GoTo, ::testing::Values(
    GoToCase{"Blank", "Enter", 2},
    GoToCase{"Zero", "0,Enter", 2},
    GoToCase{"Negative", "-,2,Enter", 2},
    GoToCase{"Letters", "A,B,Enter", 2},
    GoToCase{"Back", "1,Enter", 1},
    GoToCase{"Forward", "4,Enter", 4},
    GoToCase{"EscKeepsTheNumber", "3,Esc", 3},
    GoToCase{"FourthPositionOverwrites", "0,0,0,9,3,Enter", 3},
    GoToCase{"BackspaceMovesLeftOnly", "4,Backspace,3,Enter", 3}),
    [](const ::testing::TestParamInfo<GoToCase>& info) { return std::string(info.param.name); });

TEST_F(ReaderPaging, GoToAboveThePageCountStays) {
    StartReader();
    Press("PgDn,F5");
    Shot("-go-to-dialog");
    EXPECT_EQ(Row(11).substr(27, 18), "Go to what page ? ");
    // 0xC9 is the upper left corner of a double-line frame in code page 437.
    EXPECT_EQ(pc().CharAt(10, 25), 0xC9);
    // The prompt fills columns 28 to 45, so column 46 is the first position of the entry field.
    EXPECT_EQ(pc().AttributeAt(11, 46), 0x1F);
    // The smallest number that must be refused: one more than the page count.
    pc().TypeText(std::to_string(shipped.Pages() + 1));
    Press("Enter");
    EXPECT_EQ(PageField(), FieldFor(2, shipped.PageCountText()));
}

TEST_F(ReaderPaging, FarJumpIndexesEveryPageOnTheWay) {
    StartReader();
    const int last = shipped.Pages();
    Press("F5");
    pc().TypeText(std::to_string(last));
    Press("Enter");
    EXPECT_EQ(PageField(), FieldFor(last, shipped.PageCountText()));
    ExpectPage(shipped, last);
    // The jump has moved the furthest page reached to the last one, so End now leads there from
    // page 1.
    Press("Home,End");
    EXPECT_EQ(PageField(), FieldFor(last, shipped.PageCountText()));
    // Each page on the way was entered in the table: PgUp finds every one.
    for (int page = last - 1; page >= 1; --page) {
        Press("PgUp");
        ExpectPage(shipped, page);
    }
}

TEST_F(ReaderPaging, ShiftStopsAtColumns1And176) {
    StartReader();
    Press("Left");
    ExpectPage(shipped, 1);
    Press("Right,Right,Right");
    // The third argument is the first text column shown: three steps from column 1 give 4.
    ExpectPage(shipped, 1, 4);
    // More presses than needed: without the stop they would lead to column 204.
    PressTimes("Right", 200);
    ExpectPage(shipped, 1, 176);
    // A single Left gives 175, so the presses beyond the stop were not counted up.
    Press("Left");
    ExpectPage(shipped, 1, 175);
    Press("PgDn");
    ExpectPage(shipped, 2, 175);  // the shift holds for every page
}

TEST_F(ReaderPaging, MonochromeDisplayTakesTheOtherColours) {
    config.adapter = testpc::Adapter::Mda;
    StartReader();
    EXPECT_EQ(pc().VideoMode(), 7);
    EXPECT_EQ(pc().AttributeAt(1, 1), 0x70);
    EXPECT_EQ(pc().AttributeAt(2, 1), 0x07);
    ExpectPage(shipped, 1);
    // The start mark recolours the cursor's row, row 2 after the start, from 0x07 to 0x70.
    Press("F3");
    EXPECT_EQ(pc().AttributeAt(2, 1), 0x70);
    Shot("-monochrome");
}

// On a CGA every cell the reader writes waits for the retrace: paging, the
// help screen and the go-to window show no snow.
TEST_F(ReaderPaging, CgaShowsNoSnow) {
    config.adapter = testpc::Adapter::Cga;
    StartReader();
    Press("PgDn,F1");
    // Enter ends the help screen first, so that F5 reaches the page view and opens the go-to
    // window.
    Press("Enter");
    Press("F5");
    Press("3,Enter");
    ExpectPage(shipped, 3);
    EXPECT_EQ(pc().AttributeAt(2, 1), 0x70) << "the colour scheme of a colour display";
    // The count runs over the whole session, so this one check covers all the screens drawn above.
    EXPECT_EQ(pc().SnowWrites(), 0u);
}

TEST_F(ReaderPaging, ALineLongerThanTheReadBufferComesAsSeveralLines) {
    std::string text = std::string(200, 'x') + "\r\n" + "next\r\n\x1A";
    text.replace(127, 1, "!");  // the last character of the first 128
    Bytes file = leaflet_test::UncheckedReader(text, "   1");
    StartReader("", &file);
    EXPECT_EQ(Row(2), std::string(80, 'x'));
    // The 200 characters split into 128 and the remaining 72, which get a row of their own.
    EXPECT_EQ(Row(3), std::string(72, 'x') + std::string(8, ' '));
    EXPECT_EQ(Row(4).substr(0, 5), "next ");
    PressTimes("Right", 48);  // columns 49 to 128: the first line ends at the 128th character
    // Column 80 now shows text column 49 + 79 = 128, where the "!" was put.
    EXPECT_EQ(Row(2), std::string(79, 'x') + "!");
}

struct HelpPageCase {
    const char* name;
    // The command tail as DOS passes it, with its leading blanks; offset is the byte of the file
    // where the first line shown begins.
    const char* tail;
    size_t offset;
};
void PrintTo(const HelpPageCase& c, std::ostream* os) { *os << c.name; }


class HelpPage : public ReaderTest, public ::testing::WithParamInterface<HelpPageCase> {};

TEST_P(HelpPage, ShowsTheLinesAtTheOffsetAndEndsOnAKey) {
    StartReader(GetParam().tail);
    std::string bar = Row(1);
    EXPECT_EQ(bar.substr(0, 14), "FOLIO     HELP");
    EXPECT_EQ(bar.substr(59), "Press any key to exit");
    EXPECT_EQ(bar.substr(54, 5), std::string(5, ' '));  // no page number
    std::vector<std::string> lines = leaflet_test::LinesFrom(shipped.file, GetParam().offset, 24);
    for (int row = 2; row <= 25; ++row) {
        // Row 2 shows the first line. Rows past the end of the file must be blank, which for the
        // offset 999999 means all 24.
        std::string line = size_t(row - 2) < lines.size() ? lines[size_t(row - 2)] : "";
        // Padding to 256 makes short lines comparable with a full 80-character row.
        line.resize(256, ' ');
        ASSERT_EQ(Row(row), line.substr(0, 80)) << row;
    }
    // Paging changes nothing; a key without a command ends the reader.
    std::string row2 = Row(2);
    Press("PgDn");
    EXPECT_EQ(Row(2), row2);
    // This key ends the program, so the run continues to the exit instead of to another wait for a
    // key.
    pc().PressKey("Enter");
    testpc::RunResult end = Continue(testpc::Until::Exit());
    EXPECT_EQ(end.reason, StopReason::Exited);
    EXPECT_EQ(end.returnCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Offsets, HelpPage, ::testing::Values(
    HelpPageCase{"Decimal", " 2048", 2048},
    HelpPageCase{"DecimalAfterBlanks", "    2048", 2048},
    HelpPageCase{"Hexadecimal", " &H100", 256},
    HelpPageCase{"BeyondTheEnd", " 999999", 999999}),
    [](const ::testing::TestParamInfo<HelpPageCase>& info) { return std::string(info.param.name); });

TEST_F(ReaderPaging, ArgumentsWithoutANumberGiveNormalMode) {
    // A tail of 0 counts as no number too, and so does one of blanks alone.
    for (const char* tail : {" -", " abc", " 0", "   "}) {
        StartReader(tail);
        EXPECT_EQ(PageField(), FieldFor(1, shipped.PageCountText())) << '"' << tail << '"';
        // Each pass ends its reader before the next tail starts a new one.
        pc().PressKey("Esc");
        EXPECT_EQ(Continue(testpc::Until::Exit()).reason, StopReason::Exited);
    }
}
}  // namespace
