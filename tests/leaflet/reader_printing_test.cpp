// Markers and printing, on a document whose lines name their page and line.

#include "leaflet_pc.h"

namespace {
using leaflet_test::BindReader;
using leaflet_test::Document;
using leaflet_test::NumberedDocument;
using leaflet_test::ReaderTest;

// The lines the printer got, CR LF split off, trailing blanks already gone.
std::vector<std::string> PrintedLines(const std::string& prn) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < prn.size()) {
        size_t end = prn.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(prn.substr(at) + "<no CR LF>");
            break;
        }
        lines.push_back(prn.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

std::vector<std::string> Expected(const Document& doc, int fromPage, int fromLine, int toPage, int toLine) {
    std::vector<std::string> lines;
    for (int page = fromPage; page <= toPage; ++page)
        for (int line = page == fromPage ? fromLine : 1; line <= (page == toPage ? toLine : 24); ++line) {
            std::string text = doc.Line(page, line);
            text.erase(text.find_last_not_of(' ') + 1);
            lines.push_back(text);
        }
    return lines;
}

class Printing : public ReaderTest {
protected:
    Printing() { config.mouse = testpc::MouseMode::Present; }

    Bytes file = BindReader(NumberedDocument(5, " text   "));  // trailing blanks on every line
    Document doc{file};

    // Keys that reach page p from page 1 and put the cursor on row r.
    static std::string Reach(int page, int row) {
        std::string keys = "Home";
        for (int p = 1; p < page; ++p) keys += ",PgDn";
        for (int r = 2; r < 25; ++r) keys += ",Up";
        for (int r = 2; r < row; ++r) keys += ",Down";
        return keys;
    }
};

struct RangeCase {
    const char* name;
    int startPage, startRow, endPage, endRow;  // where F3 and F4 are pressed
    int fromPage, fromLine, toPage, toLine;    // what is printed
};
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }


class PrintRange : public Printing, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(PrintRange, PrintsTheMarkedLinesInDocumentOrder) {
    const RangeCase& c = GetParam();
    StartReader("", &file);
    PressEach(Reach(c.startPage, c.startRow) + ",F3");
    PressEach(Reach(c.endPage, c.endRow) + ",F4");
    Press("Right,Right,Right,F2");  // the shift plays no part in printing
    EXPECT_EQ(PrintedLines(pc().PrnOutput()), Expected(doc, c.fromPage, c.fromLine, c.toPage, c.toLine));
    // The readiness probe: a blank and a backspace to LPT1 through the BIOS.
    EXPECT_EQ(pc().PrinterReceived(), " \b");
    Press("Space");  // the key after printing
    // Back on the page it was on, markers cleared, and F2 prints nothing more.
    EXPECT_EQ(PageField(), FieldFor(c.endPage, doc.PageCountText()));
    ExpectPage(doc, c.endPage, 4);
    EXPECT_EQ(pc().AttributeAt(c.endRow, 2), 0x70);
    size_t printed = pc().PrnOutput().size();
    Press("F2");
    Click(12, 40, 2);
    EXPECT_EQ(pc().PrnOutput().size(), printed);
}

INSTANTIATE_TEST_SUITE_P(Ranges, PrintRange, ::testing::Values(
    RangeCase{"OnePage", 2, 5, 2, 9, 2, 4, 2, 8},
    RangeCase{"OnePageReversed", 2, 9, 2, 5, 2, 4, 2, 8},
    RangeCase{"OneLine", 3, 7, 3, 7, 3, 6, 3, 6},
    RangeCase{"AcrossPagesReversed", 4, 20, 2, 3, 2, 2, 4, 19},
    RangeCase{"IntoTheNextPage", 1, 10, 2, 2, 1, 9, 2, 1},
    RangeCase{"OntoTheBlankLastPage", 5, 24, 6, 4, 5, 23, 6, 3}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

TEST_F(Printing, MarkerCellsOnTheirPagesOnly) {
    StartReader("", &file);
    Press("Down,Down,Down,F3,Down,Down,Down,F4");
    EXPECT_EQ(pc().AttributeAt(5, 1), 0x50);
    EXPECT_EQ(pc().AttributeAt(5, 2), 0x70);
    EXPECT_EQ(pc().AttributeAt(8, 2), 0x40);
    EXPECT_EQ(pc().AttributeAt(8, 1), 0x70);
    EXPECT_EQ(pc().CharAt(5, 1), doc.Line(1, 4)[0]);  // the cell keeps its character
    Press("PgDn");
    EXPECT_EQ(pc().AttributeAt(5, 1), 0x70);
    EXPECT_EQ(pc().AttributeAt(8, 2), 0x70);
    Press("Up,Up,Up,F3,F4");  // both on row 5 of page 2
    EXPECT_EQ(pc().AttributeAt(5, 1), 0x50);
    EXPECT_EQ(pc().AttributeAt(5, 2), 0x40);
    Press("PgUp");
    EXPECT_EQ(pc().AttributeAt(5, 1), 0x70);
    EXPECT_EQ(pc().AttributeAt(8, 2), 0x70);
}

TEST_F(Printing, OneMarkerAloneDoesNotPrint) {
    StartReader("", &file);
    Press("Down,F4,F2");
    EXPECT_EQ(pc().PrnOutput(), "");
    Click(12, 40, 2);
    EXPECT_EQ(pc().PrnOutput(), "");
    // A start marker without an end marker: nothing either, not a range from before page 1.
    pc().PressKey("Esc");
    ASSERT_EQ(Continue(testpc::Until::Exit()).reason, testpc::StopReason::Exited);
    StartReader("", &file);
    Press("Down,F3,F2");
    EXPECT_EQ(pc().PrnOutput(), "");
    EXPECT_TRUE(pc().PrinterLog().empty());
    ExpectPage(doc, 1);
}

TEST_F(Printing, PrinterNotReadyShowsTheBoxThenPrints) {
    config.printerStatus = 0x30;  // selected and out of paper
    StartReader("", &file);
    Press("F3,Down,F4,F2");
    EXPECT_EQ(Row(11).substr(17, 45), "Printer not ready. Correct and press any key.");
    EXPECT_EQ(pc().CharAt(10, 15), 0xC9);
    EXPECT_EQ(pc().CharAt(12, 65), 0xBC);
    EXPECT_EQ(pc().AttributeAt(11, 18), 0x1F);
    EXPECT_EQ(pc().PrnOutput(), "");
    EXPECT_EQ(pc().PrinterLog().size(), 1u);  // no backspace after a failed blank
    Press("Space");
    // The box stays while the lines go out and the reader waits for a key.
    EXPECT_EQ(PrintedLines(pc().PrnOutput()), Expected(doc, 1, 1, 1, 2));
    EXPECT_EQ(Row(11).substr(17, 45), "Printer not ready. Correct and press any key.");
    Press("Space");
    ExpectPage(doc, 1);
}

// Esc at the printer message is a way out: nothing is printed, the page
// comes back with its markers, and a later F2 prints once the printer is ready.
TEST_F(Printing, EscAtThePrinterMessageCancelsThePrint) {
    config.printerStatus = 0x30;
    StartReader("", &file);
    Press("F3,Down,F4,F2");
    ASSERT_EQ(Row(11).substr(17, 45), "Printer not ready. Correct and press any key.");
    Press("Esc");
    EXPECT_EQ(pc().PrnOutput(), "");
    EXPECT_FALSE(pc().AtPrompt());
    ExpectPage(doc, 1);
    EXPECT_EQ(pc().AttributeAt(2, 1), 0x50) << "the markers stay";
    EXPECT_EQ(pc().AttributeAt(3, 2), 0x40);
    pc().SetPrinterStatus(0x90);
    Press("F2");
    EXPECT_EQ(PrintedLines(pc().PrnOutput()), Expected(doc, 1, 1, 1, 2));
    Press("Space");
    ExpectPage(doc, 1);
}

// A printer that stays unready meets DOS's own critical-error handling; an
// abort there ends the reader at once, and no vector may be left pointing
// into the freed program. DOS 2 allows no "fail", so the test PC's handler
// aborts, as a user answering Abort would.
TEST_F(Printing, AbortAtDosPrinterErrorLeavesNoVectorBehind) {
    config.dosMajor = 2;
    config.dosMinor = 11;
    config.prnFollowsPrinterStatus = true;
    config.printerStatus = 0x30;  // out of paper, for the BIOS probe and for PRN
    dosPromptsExpected = 1;
    uint32_t breakVector = pc().Vector(0x1B);
    StartReader("", &file);
    Press("F3,F4,F2");
    ASSERT_EQ(Row(11).substr(17, 45), "Printer not ready. Correct and press any key.");
    pc().PressKey("Space");
    ASSERT_EQ(Continue(testpc::Until::Exit()).reason, testpc::StopReason::Exited);
    EXPECT_EQ(pc().ExitType(), 2);  // aborted by DOS, not ended by the reader
    EXPECT_NE(pc().Stdout().find("Printer out of paper error writing device PRN\r\nAbort, Retry, Ignore?A"),
              std::string::npos);
    EXPECT_EQ(pc().Vector(0x1B), breakVector);
}

TEST_F(Printing, RightButtonPrintsAsF2) {
    StartReader("", &file);
    Press("F3,Down,Down,F4");
    Click(12, 40, 2);
    EXPECT_EQ(PrintedLines(pc().PrnOutput()), Expected(doc, 1, 1, 1, 3));
}
}  // namespace
