// GLANCE's file picker on the test PC, over a text program.
#include "glance_fixture.h"

#include <algorithm>

namespace glance_test {
namespace {

// Takes names of at most 12 characters, the width of an 8.3 name with its dot; a longer one would
// make the unsigned subtraction wrap.
std::string Padded(std::string name) { return name.append(12 - name.size(), ' '); }

class GlancePicker : public GlanceTest {
protected:
    // GLANCE.EXE and VICTIM.EXE are on the drive as well.
    void OpenWith(const std::vector<std::string>& extra) {
        // The files must be on the drive before Alt+V, which brings up the listing.
        for (const std::string& name : extra) pc().Files().AddFile(name, "x");
        StartGlance();
        StartVictim();
        Keys("Alt+V");
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(PickerShown()) << pc().ScreenUtf8();
    }
    // The expected list, built apart from GLANCE's own sorting: names are padded first and then
    // compared as unsigned bytes. A space sorts before a dot and a dot before letters, so ABC
    // comes before ABC.PCX, and A.PCX before AB.PCX; _X follows every name that starts with a
    // capital letter.
    std::vector<std::string> SortedNames(std::vector<std::string> extra) {
        extra.push_back("GLANCE.EXE");
        extra.push_back("VICTIM.EXE");
        std::vector<std::string> padded;
        for (const std::string& n : extra) padded.push_back(Padded(n));
        std::sort(padded.begin(), padded.end(), [](const std::string& a, const std::string& b) {
            return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                [](char x, char y) { return uint8_t(x) < uint8_t(y); });
        });
        return padded;
    }
    // The frame's top edge is fixed at row 2 and only the bottom varies. Columns 63 to 74 between
    // the sides are the 12 characters of a padded name.
    void ExpectFrame(int bottom) {
        EXPECT_EQ(pc().CharAt(2, 62), kTopLeft);
        EXPECT_EQ(pc().CharAt(2, 75), kTopRight);
        for (int column = 63; column <= 74; ++column) {
            EXPECT_EQ(pc().CharAt(2, column), kHorizontal) << column;
            EXPECT_EQ(pc().CharAt(bottom, column), kHorizontal) << column;
        }
        for (int row = 3; row < bottom; ++row) {
            EXPECT_EQ(pc().CharAt(row, 62), kVertical) << row;
            EXPECT_EQ(pc().CharAt(row, 75), kVertical) << row;
        }
        EXPECT_EQ(pc().CharAt(bottom, 62), kBottomLeft);
        EXPECT_EQ(pc().CharAt(bottom, 75), kBottomRight);
        EXPECT_EQ(pc().CharAt(bottom + 1, 62), ' ') << "nothing below the frame";
    }
    // Gives the one row that wears the colour adapters' bar, 0 when there is none and -1 when
    // there are several; -1 counts as found, so a third hit cannot turn it back into a row number.
    int HighlightedRow(int firstRow, int lastRow) {
        int found = 0;
        for (int row = firstRow; row <= lastRow; ++row)
            if (pc().AttributeAt(row, 63) == 0x17) found = found ? -1 : row;
        return found;
    }
};

TEST_F(GlancePicker, ThreeFilesGiveAThreeLineWindow) {
    OpenWith({"A.PCX"});
    SaveArtefact("picker_three_files.png");
    ExpectFrame(6);
    std::vector<std::string> names = SortedNames({"A.PCX"});
    for (int row = 3; row <= 5; ++row) EXPECT_EQ(ListLine(row), names[size_t(row - 3)]);
    EXPECT_EQ(HighlightedRow(3, 5), 3);
    EXPECT_EQ(pc().AttributeAt(4, 63), 0x70);
    EXPECT_EQ(pc().AttributeAt(2, 62), 0x38);
    Keys("Down,Down");
    EXPECT_EQ(HighlightedRow(3, 5), 5);
    // The bar is already on the last of three entries, so it must stay there and not wrap to row
    // 3.
    Keys("Down");
    EXPECT_EQ(HighlightedRow(3, 5), 5);
    ExpectFrame(6);
    Keys("Esc");
    EXPECT_EQ(ClosingKey(), 27);
    EXPECT_EQ(ChosenName(), "VICTIM.EXE");  // highlighted, trimmed
}

TEST_F(GlancePicker, FortyFilesShowFifteenSortedLinesAndScroll) {
    std::vector<std::string> extra = {"ABC", "ABC.PCX", "A.PCX", "AB.PCX", "_X", "Z", "ZZZZZZZZ.ZZZ", "B1"};
    // Adds F37.PCX down to F8.PCX, 30 names on top of the 8 above; with the two programs that
    // makes 40. They go in by falling number, so an unsorted listing would show.
    for (int i = 0; extra.size() < 38; ++i) extra.push_back("F" + std::to_string(37 - i) + ".PCX");
    OpenWith(extra);
    SaveArtefact("picker_forty_files.png");
    ExpectFrame(18);
    std::vector<std::string> names = SortedNames(extra);
    ASSERT_EQ(names.size(), 40u);
    for (int row = 3; row <= 17; ++row) EXPECT_EQ(ListLine(row), names[size_t(row - 3)]) << row;
    Keys("End");
    // The last 15 of 40 names are indexes 25 to 39, hence row 3 shows names[25].
    for (int row = 3; row <= 17; ++row) EXPECT_EQ(ListLine(row), names[size_t(row + 22)]) << row;
    EXPECT_EQ(HighlightedRow(3, 17), 17);
    // A full page of 15 fits here: the top goes from entry 26 to 11, which is names[10], and the
    // bar keeps its row.
    Keys("PgUp");
    EXPECT_EQ(ListLine(3), names[10]);
    EXPECT_EQ(HighlightedRow(3, 17), 17);
    Keys("Home,Up");
    EXPECT_EQ(ListLine(3), names[0]);
    EXPECT_EQ(HighlightedRow(3, 17), 3);
    // From the first entry, PgDn puts entry 16 on top with the bar on it; Down then moves only the
    // bar, to entry 17, names[16].
    Keys("PgDn,Down");
    EXPECT_EQ(ListLine(3), names[15]);
    EXPECT_EQ(HighlightedRow(3, 17), 4);
    Keys("F1");
    EXPECT_FALSE(PickerShown());
    // Keys without a character come back as the negated scan code: F1 is 0x3B, so -59.
    EXPECT_EQ(ClosingKey(), -59);
    EXPECT_EQ(ChosenName(), names[16].substr(0, names[16].find(' ')));
}

TEST_F(GlancePicker, ClosingKeysComeBackAsKeyCodes) {
    const std::pair<const char*, int16_t> cases[] = {{"Esc", 27}, {"Enter", 13}, {"F10", -68}, {"Del", -83}, {"A", 'a'}};
    OpenWith({"A.PCX"});
    for (const auto& [key, code] : cases) {
        // Each key closes the picker, so it is reopened for every case but the first, which uses
        // the one OpenWith brought up.
        if (!PickerShown()) Keys("Alt+V");
        ASSERT_TRUE(PickerShown()) << key;
        Keys(key);
        EXPECT_FALSE(PickerShown()) << key;
        EXPECT_EQ(ClosingKey(), code) << key;
        if (code != 27) Keys("Space");  // A.PCX is no picture: the message's key
    }
}

// Hidden, system and read-only files are listed; directories and the
// volume label are not.
TEST_F(GlancePicker, AttributeMaskShowsFilesOnly) {
    pc().Files().AddFile("HIDDEN.DAT", "x", testpc::attr::kHidden);
    pc().Files().AddFile("SYSTEM.DAT", "x", testpc::attr::kSystem);
    pc().Files().AddFile("READONLY.DAT", "x", testpc::attr::kReadOnly);
    pc().Files().AddDirectory("SUBDIR");
    pc().Files().SetVolumeLabel("VOLUME");
    OpenWith({});
    std::vector<std::string> names = SortedNames({"HIDDEN.DAT", "SYSTEM.DAT", "READONLY.DAT"});
    // Five names put the bottom edge on row 8; a listed directory or label would push it down. The
    // sum holds only up to 15 names.
    ExpectFrame(int(names.size()) + 3);
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(ListLine(int(i) + 3), names[i]);
}

// More names than the listing holds: the rest are left out, and nothing
// behind the listing is written.
TEST_F(GlancePicker, ManyFilesStayWithinTheListingsRoom) {
    std::vector<std::string> extra;
    for (int i = 0; i < 1500; ++i) extra.push_back("N" + std::to_string(10000 + i) + ".PCX");
    uint16_t banner = GlanceSymbol("BannerE");
    StartGlance();
    std::vector<uint8_t> bannerBefore = pc().ReadBytes(testpc::Machine::Linear(glanceSegment, banner), 82);
    // The work area's last 4,000 bytes keep screen rows, not names.
    const uint32_t rowsBeyond = testpc::Machine::Linear(glanceSegment, uint16_t(GlanceSymbol("KitWorkArea") + 16002));
    std::vector<uint8_t> marks(4000);
    // Neighbouring bytes differ by 13, so a stray fill with one value cannot pass for the marks.
    for (size_t i = 0; i < marks.size(); ++i) marks[i] = uint8_t(i * 13 + 5);
    pc().WriteBytes(rowsBeyond, marks);
    // Added between the two starts, not through OpenWith, so that VICTIM.EXE comes last in
    // directory order and is among the names left out.
    for (const std::string& name : extra) pc().Files().AddFile(name, "x");
    StartVictim();
    Keys("Alt+V", 400);
    ASSERT_TRUE(PickerShown()) << pc().ScreenUtf8();
    ExpectFrame(18);
    Keys("End", 20);
    // Directory order: GLANCE.EXE, N10000 ... N11499, VICTIM.EXE; the room
    // of 1,142 names (16,002 bytes, entry 0 the work entry) ends with N11140.
    EXPECT_EQ(ListLine(17), Padded("N11140.PCX"));
    Keys("Esc");
    EXPECT_FALSE(PickerShown());
    EXPECT_EQ(pc().ReadBytes(testpc::Machine::Linear(glanceSegment, banner), 82), bannerBefore);
    // Holds on a 25-row screen only, as rows beyond 25 are saved in these bytes.
    EXPECT_EQ(pc().ReadBytes(rowsBeyond, marks.size()), marks);
}

// The pop-up's deepest use of GLANCE's stack, with room to spare.
TEST_F(GlancePicker, PopupStackHasHeadroom) {
    StartGlance();
    uint16_t top = GlanceSymbol("__segment_end");
    uint16_t bottom = GlanceSymbol("__bss_end");
    // Also keeps the unsigned sizes below from wrapping.
    ASSERT_GT(top, bottom);
    // The stack grows down from top towards bottom, so what the pop-up uses loses this fill from
    // the upper end. It has to be laid before the first Alt+V and not renewed, so that the deepest
    // of all the key presses counts.
    pc().WriteBytes(testpc::Machine::Linear(glanceSegment, bottom), std::vector<uint8_t>(top - bottom, 0xA5));
    for (int i = 0; i < 40; ++i) pc().Files().AddFile("F" + std::to_string(i) + ".PCX", "x");
    StartVictim();
    Keys("Alt+V");
    ASSERT_TRUE(PickerShown());
    Keys("End,PgUp,Home,F1");
    Keys("Alt+V");
    Keys("Esc");
    std::vector<uint8_t> stack = pc().ReadBytes(testpc::Machine::Linear(glanceSegment, bottom), top - bottom);
    // Counting up from the low end stops at the deepest byte changed. With a 1,000-byte stack, at
    // least 251 bytes must still hold the fill.
    size_t untouched = 0;
    while (untouched < stack.size() && stack[untouched] == 0xA5) ++untouched;
    std::printf("pop-up stack: %zu of %zu bytes used\n", stack.size() - untouched, stack.size());
    EXPECT_GT(untouched, stack.size() / 4) << "less than a quarter of the stack left";
}

// In a subdirectory: its own entry and its parent's (when DOS lists them)
// and subdirectories stay out.
TEST_F(GlancePicker, SubdirectoryListsItsFilesOnly) {
    pc().Files().AddFile("\\SUB\\ONE.PCX", "x");
    pc().Files().AddFile("\\SUB\\TWO.PCX", "x", testpc::attr::kHidden);
    pc().Files().AddDirectory("\\SUB\\INNER");
    StartGlance();
    StartVictim("S");
    Keys("Alt+V");
    ASSERT_TRUE(PickerShown()) << pc().ScreenUtf8();
    // Two files give bottom row 5; INNER, or a dot entry, would make the frame taller.
    ExpectFrame(5);
    EXPECT_EQ(ListLine(3), Padded("ONE.PCX"));
    EXPECT_EQ(ListLine(4), Padded("TWO.PCX"));
}

TEST_F(GlancePicker, EmptyDirectoryShowsNoFilesAndAnyKeyGivesEsc) {
    pc().Files().AddDirectory("\\SUB");
    StartGlance();
    StartVictim("S");
    // Taken with the program already running and before the pop-up, as the picture that must come
    // back.
    std::vector<uint8_t> screen = TextScreen();
    Keys("Alt+V");
    ASSERT_TRUE(PickerShown()) << pc().ScreenUtf8();
    ExpectFrame(4);
    EXPECT_EQ(ListLine(3), "No files    ");
    EXPECT_EQ(pc().AttributeAt(3, 63), 0x70);
    Keys("Down");  // any key, a navigation key included
    EXPECT_FALSE(PickerShown());
    EXPECT_EQ(ClosingKey(), 27);
    EXPECT_EQ(ChosenName(), "");
    EXPECT_EQ(TextScreen(), screen);
}

TEST_F(GlancePicker, DriveNotReadyShowsNoFilesWithoutADosPrompt) {
    StartGlance();
    StartVictim();
    pc().ClearStdout();
    // Fails the drive only after both programs have been started from it. The root holds their
    // files, so "No files" below comes from the error, not from an empty directory.
    pc().FailDrive('C');
    Keys("Alt+V");
    ASSERT_TRUE(PickerShown()) << pc().ScreenUtf8();
    EXPECT_EQ(ListLine(3), "No files    ");
    ExpectFrame(4);
    // Shows that the failure really reached DOS's critical error path; the number of tries is left
    // open.
    EXPECT_GE(pc().CriticalErrorsRaised(), 1);
    EXPECT_EQ(pc().Stdout(), "") << "DOS said something";
    Keys("Space");
    EXPECT_FALSE(PickerShown());
    EXPECT_EQ(ClosingKey(), 27);
}

TEST(GlancePickerColours, ChosenByAdapter) {
    struct Case {
        testpc::Adapter adapter;
        uint8_t highlight, frame;
    };
    const Case cases[] = {
        {testpc::Adapter::VgaColour, 0x17, 0x38}, {testpc::Adapter::EgaColour, 0x17, 0x38},
        {testpc::Adapter::McgaColour, 0x17, 0x38}, {testpc::Adapter::Cga, 0x07, 0x07},
        {testpc::Adapter::Mda, 0x07, 0x07},       {testpc::Adapter::Hercules, 0x07, 0x07},
        {testpc::Adapter::EgaMono, 0x07, 0x07},   {testpc::Adapter::VgaMono, 0x07, 0x07},
        {testpc::Adapter::McgaMono, 0x07, 0x07},
    };
    // The adapter is part of the machine's configuration, so each case builds its own machine and
    // starts GLANCE before the program it pops up over.
    for (const Case& c : cases) {
        testpc::MachineConfig config;
        config.adapter = c.adapter;
        testpc::Machine m(config);
        ASSERT_EQ(m.RunProgram(m.AddProgram(kGlanceExe)).reason, testpc::StopReason::Resident);
        m.RunProgram(m.AddProgram(kVictimExe), "", testpc::Until::Ticks(2));
        m.PressKeys("Alt+V");
        m.Run(testpc::Until::Ticks(12));  // the Hercules probe reads its port 32,768 times
        SCOPED_TRACE(testpc::AdapterName(c.adapter));
        ASSERT_EQ(m.CharAt(2, 62), kTopLeft) << m.ScreenUtf8();
        EXPECT_EQ(m.AttributeAt(2, 62), c.frame);
        // Row 3 is the first entry, with the bar, and row 4 the second, in the list's colour.
        // Where the bar is 0x07, it is the list's 0x70 with foreground and background swapped.
        EXPECT_EQ(m.AttributeAt(3, 63), c.highlight);
        EXPECT_EQ(m.AttributeAt(4, 63), 0x70);
        m.SaveScreenshot(kArtefacts / (std::string("picker_") + testpc::AdapterName(c.adapter) + ".png"));
    }
}

}  // namespace
}  // namespace glance_test
