/*
 * Checks reading text files line by line, and opening and closing them, by running the DOS test
 * program and comparing the report it prints. A test usually puts a file on drive C of the test
 * PC, hands a command tail to RunScenario and reads the returned report lines by index. For the
 * "lines" scenario these are the handle, the start position and then one line for each read. Two
 * tables feed the parameterised tests; the tests at the end cover bad handles, failing files and a
 * failing drive.
 */
#include "scenario.h"

namespace toolkit_test {
namespace {

struct LineRead {
    std::string text;
    // -1 means true and 0 false. A read that takes the last byte already gives -1, as "ABC" does
    // at position 3.
    int end;       // AtEndOfFile afterwards
    int position;  // GetFilePos afterwards
};

struct LineCase {
    const char* name;
    std::string file;
    int bufferSize;
    int seekTo;  // -1: read from the start
    std::vector<LineRead> reads;
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// Longer than two 128-byte buffers: the reads give 128, 128 and 44 characters, and the third also
// takes the CR LF, so it ends at 300 + 2 = 302.
const std::string kLong = std::string(300, 'L') + "\r\nN";

// Positions include the line end: "AB" with its CR LF ends at 4. A lone CR as the last byte also
// counts for two, so that 3-byte file ends at 4. The literal "A\x1A" "B" is split because \x1AB
// would be read as one hex escape.
const LineCase kLineCases[] = {
    {"CR LF lines and a final 1Ah", "AB\r\nCD\r\n\x1A", 128, -1,
     {{"AB", 0, 4}, {"CD", 0, 8}, {"", -1, 9}}},
    {"300-byte line, 128-byte buffer", kLong, 128, -1,
     {{std::string(128, 'L'), 0, 128}, {std::string(128, 'L'), 0, 256},
      {std::string(44, 'L'), 0, 302}, {"N", -1, 303}}},
    {"last line without CR LF", "ABC", 128, -1, {{"ABC", -1, 3}, {"", -1, 3}}},
    {"CR as the very last byte", "AB\r", 128, -1, {{"AB", -1, 4}, {"", -1, 4}}},
    {"empty line", "\r\nZ\r\n", 128, -1, {{"", 0, 2}, {"Z", -1, 5}}},
    {"1Ah inside a line stays", "A\x1A" "B\r\n", 128, -1, {{"A\x1A" "B", -1, 5}}},
    {"bare LF is no line end", "A\nB", 128, -1, {{"A\nB", -1, 3}}},
    {"seek past the end", "AB\r\n", 128, 100, {{"", -1, 100}}},
    {"empty buffer reads nothing", "AB\r\n", 0, -1, {{"", 0, 0}}},
};

class LineFileTest : public ToolkitPc, public testing::WithParamInterface<LineCase> {};

TEST_P(LineFileTest, Reads) {
    const LineCase& c = GetParam();
    pc().Files().AddFile("C:\\LINES.TXT", std::vector<uint8_t>(c.file.begin(), c.file.end()));
    // The program is told how many reads to do, so a single run covers the whole case and the
    // report has that many lines after the first two.
    std::string tail = "lines LINES.TXT " + std::to_string(c.reads.size()) + " " +
                       std::to_string(c.bufferSize);
    if (c.seekTo >= 0) tail += " " + std::to_string(c.seekTo);
    auto report = RunScenario(tail);
    ASSERT_EQ(report.size(), c.reads.size() + 2) << pc().Stdout();
    // DOS gives handles 0 to 4 to the standard devices, so a newly opened file gets 5 or more.
    EXPECT_GE(Number(report[0], "handle"), 5);
    EXPECT_EQ(Number(report[1], "start"), c.seekTo >= 0 ? c.seekTo : 0);
    for (size_t i = 0; i < c.reads.size(); ++i) {
        SCOPED_TRACE(i);
        const Report& line = report[i + 2];
        EXPECT_EQ(Number(line, "length"), int(c.reads[i].text.size()));
        EXPECT_EQ(Text(line, "text"), c.reads[i].text);
        EXPECT_EQ(Number(line, "end"), c.reads[i].end);
        EXPECT_EQ(Number(line, "position"), c.reads[i].position);
    }
}

// Googletest wants unique names without blanks or signs; NameOf drops those, so two case names
// must differ in a letter or digit.
INSTANTIATE_TEST_SUITE_P(Fixtures, LineFileTest, testing::ValuesIn(kLineCases),
                         [](const testing::TestParamInfo<LineCase>& info) { return NameOf(info.param.name); });

TEST_F(ToolkitPc, SeekThenPositionAndNextLine) {
    // The dots would show in the text if the seek landed too early. FIRST and its CR LF take 7
    // bytes, so the next position is 15251.
    std::string file(15244, '.');
    file += "FIRST\r\nSECOND\r\n";
    pc().Files().AddFile("C:\\BIG.TXT", std::vector<uint8_t>(file.begin(), file.end()));
    auto report = RunScenario("lines BIG.TXT 1 128 15244");
    ASSERT_EQ(report.size(), 3u) << pc().Stdout();
    EXPECT_EQ(Number(report[1], "start"), 15244);
    EXPECT_EQ(Text(report[2], "text"), "FIRST");
    EXPECT_EQ(Number(report[2], "position"), 15244 + 7);
}

struct OpenCase {
    const char* name;
    std::string argument;
    bool opens;
};
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

// The last name is 3 + 62 = 65 characters long and must be refused.
const OpenCase kOpenCases[] = {
    {"plain file", "PLAIN.TXT", true},
    {"read-only file", "RDONLY.TXT", true},  // opened for reading only
    {"missing file", "NOSUCH.TXT", false},
    {"empty name", "", false},
    {"65 characters", "C:\\" + std::string(62, 'A'), false},
};

class OpenTest : public ToolkitPc, public testing::WithParamInterface<OpenCase> {};

TEST_P(OpenTest, HandleOrMinusOne) {
    pc().Files().AddFile("C:\\PLAIN.TXT", std::string("x\r\n"));
    pc().Files().AddFile("C:\\RDONLY.TXT", std::string("x\r\n"),
                         testpc::attr::kReadOnly | testpc::attr::kArchive);
    auto report = RunScenario("open " + GetParam().argument);
    ASSERT_EQ(report.size(), 1u);
    int handle = Number(report[0], "handle");
    if (GetParam().opens)
        EXPECT_GE(handle, 5);
    else
        EXPECT_EQ(handle, -1);
}

INSTANTIATE_TEST_SUITE_P(Names, OpenTest, testing::ValuesIn(kOpenCases),
                         [](const testing::TestParamInfo<OpenCase>& info) { return NameOf(info.param.name); });

TEST_F(ToolkitPc, ReadOnlyFileIsReadAndLeftUnchanged) {
    pc().Files().AddFile("C:\\RDONLY.TXT", std::string("KEEP\r\n"),
                         testpc::attr::kReadOnly | testpc::attr::kArchive);
    auto report = RunScenario("lines RDONLY.TXT 1 128");
    ASSERT_EQ(report.size(), 3u) << pc().Stdout();
    EXPECT_EQ(Text(report[2], "text"), "KEEP");
    // Reads the file back after the program has ended, to show that its bytes, CR LF included, are
    // the same.
    EXPECT_EQ(pc().Files().ReadText("C:\\RDONLY.TXT"), "KEEP\r\n");
}

TEST_F(ToolkitPc, HandleNotOpenGivesFailureResults) {
    auto report = RunScenario("badhandle");
    ASSERT_EQ(report.size(), 1u) << pc().Stdout();
    EXPECT_EQ(Number(report[0], "position"), -1);
    EXPECT_EQ(Number(report[0], "end"), -1);
    EXPECT_EQ(Number(report[0], "length"), 0);
}

TEST_F(ToolkitPc, CloseFileRefusesStandardHandles) {
    auto report = RunScenario("closestd");
    ASSERT_EQ(report.size(), 1u);
    // A word without '=' maps to an empty string, so its presence is tested with count, not with
    // Text.
    EXPECT_TRUE(report[0].count("still"));
}

TEST_F(ToolkitPc, FailingReadsGiveEmptyLinesWithoutPrompt) {
    pc().Files().AddFile("C:\\BAD.TXT", std::string("AB\r\nCD\r\n"));
    // The file has content, so length 0 and position 0 below come from the failing reads and not
    // from an empty file.
    pc().FailFile("C:\\BAD.TXT");
    auto report = RunScenario("guard BAD.TXT");
    ASSERT_EQ(report.size(), 5u) << pc().Stdout();
    EXPECT_GE(Number(report[0], "handle"), 5);
    EXPECT_EQ(Number(report[1], "length"), 0);
    EXPECT_EQ(Number(report[2], "end"), -1);
    EXPECT_EQ(Number(report[3], "position"), 0);
    for (const Report& line : report) EXPECT_EQ(Number(line, "kept"), 1);
    // Shows that the failure really happened; without it the checks for a missing prompt would
    // pass on a run with no error.
    EXPECT_GT(pc().CriticalErrorsRaised(), 0);
    EXPECT_EQ(pc().DosPromptsShown(), 0);
    EXPECT_EQ(pc().Stdout().find("Abort"), std::string::npos);
}

TEST_F(ToolkitPc, DriveNotReadyFailsTheOpenWithoutPrompt) {
    pc().Files().AddFile("C:\\BAD.TXT", std::string("AB\r\n"));
    std::string program = pc().AddProgram(TKTEST_EXE);
    pc().Load(program, " guard BAD.TXT");
    // The drive fails only after Load, when the program is already in memory, so the error meets
    // the open. RunScenario would load and run in one go.
    pc().FailDrive('C', testpc::CriticalFailure{2, -1});
    Continue(testpc::Until::Exit());
    auto report = ParseReport(pc().Stdout());
    ASSERT_EQ(report.size(), 1u) << pc().Stdout();
    EXPECT_EQ(Number(report[0], "handle"), -1);
    EXPECT_EQ(Number(report[0], "kept"), 1);
    EXPECT_GT(pc().CriticalErrorsRaised(), 0);
    EXPECT_EQ(pc().DosPromptsShown(), 0);
    EXPECT_EQ(pc().Stdout().find("Abort"), std::string::npos);
}
}  // namespace
}  // namespace toolkit_test
