// GLANCE's start-up on the test PC: hot key, banner, refusals.
#include "glance_fixture.h"

namespace glance_test {
namespace {

constexpr uint8_t kHookedVectors[] = {0x08, 0x09, 0x10, 0x13, 0x14, 0x16, 0x17, 0x21, 0x25, 0x26, 0x28};

std::vector<uint32_t> Vectors(testpc::Machine& m) {
    std::vector<uint32_t> v;
    for (uint8_t n : kHookedVectors) v.push_back(m.Vector(n));
    return v;
}

TEST(GlanceStartup, CommandLineChoosesTheHotKey) {
    struct Case {
        const char* tail;
        const char* name;
        uint8_t scan, mask;
    };
    const Case cases[] = {
        {"", "Alt-V", 0x2F, 8},   {" /x", "Alt-V", 0x2F, 8},  {" /3", "Ctrl-9", 0x0A, 4},
        {" x3y", "Ctrl-9", 0x0A, 4}, {" 52", "Alt-9", 0x0A, 8}, {" 31", "Ctrl-V", 0x2F, 4},
        {" 4", "Alt-[", 0x1A, 8}, {" 5", "Ctrl-[", 0x1A, 4},
    };
    for (const Case& c : cases) {
        testpc::Machine m;
        testpc::RunResult r = m.RunProgram(m.AddProgram(kGlanceExe), c.tail);
        ASSERT_EQ(r.reason, testpc::StopReason::Resident) << c.tail;
        std::string banner = std::string("press ") + c.name + " to activate";
        bool found = false;
        for (int row = 1; row <= 25; ++row) found = found || m.RowText(row).find(banner) != std::string::npos;
        EXPECT_TRUE(found) << "tail '" << c.tail << "': no '" << banner << "'\n" << m.ScreenUtf8();
        uint16_t segment = m.Program().loadSegment;
        EXPECT_EQ(m.ReadByte(segment, GlanceSymbol("HotKeyScan")), c.scan) << c.tail;
        EXPECT_EQ(m.ReadByte(segment, GlanceSymbol("HotKeyMask")), c.mask) << c.tail;
    }
}

class GlanceBanner : public GlanceTest {};

// The banner goes into video memory at the cursor's line; only the two
// empty lines go through standard output.
TEST_F(GlanceBanner, StandsOnTheCursorLineOutsideStandardOutput) {
    pc().WriteByte(0x40, 0x51, 9);  // cursor row 10
    pc().WriteByte(0x40, 0x50, 0);
    StartGlance();
    EXPECT_EQ(pc().Stdout(), "\r\n\r\n");
    EXPECT_EQ(Row(10).rfind("GLANCE", 0), 0u) << pc().ScreenUtf8();
    EXPECT_EQ(pc().AttributeAt(10, 1), 7);
    EXPECT_NE(Row(10).find("press Alt-V to activate"), std::string::npos);
}

TEST_F(GlanceBanner, OnTheBottomLineMovesUpWithTheScroll) {
    pc().WriteByte(0x40, 0x51, 24);  // cursor row 25
    pc().WriteByte(0x40, 0x50, 0);
    StartGlance();
    EXPECT_EQ(Row(24).rfind("GLANCE", 0), 0u) << pc().ScreenUtf8();
    EXPECT_EQ(Row(25).find_first_not_of(' '), std::string::npos);
}

class GlanceInstall : public GlanceTest {};

// The banner lies at a fixed place, so a start with a longer command line
// still finds the resident copy; the refused copy hooks nothing and ends.
TEST_F(GlanceInstall, SecondStartWithTheSameKeyIsRefused) {
    StartGlance();
    std::vector<uint32_t> before = Vectors(pc());
    for (const char* tail : {"", " /x  with a longer tail"}) {
        pc().ClearStdout();
        testpc::RunResult again = StartDos("C:\\GLANCE.EXE", tail);
        EXPECT_EQ(again.reason, testpc::StopReason::Exited) << tail;
        EXPECT_EQ(again.returnCode, 1) << tail;
        EXPECT_NE(pc().Stdout().find("already resident"), std::string::npos) << "tail '" << tail << "': " << pc().Stdout();
        EXPECT_EQ(Vectors(pc()), before) << tail;
    }
}

// Less free memory behind GLANCE than its screen buffer needs: it says so
// and ends, rather than stay with a buffer it does not have.
TEST_F(GlanceInstall, NoRoomForTheScreenBufferEndsWithoutStaying) {
    std::vector<uint32_t> before = Vectors(pc());
    testpc::ProgramInfo info = pc().Load(pc().AddProgram(kGlanceExe));
    // The free block behind GLANCE's keeps 99 paragraphs; the rest of it
    // goes to the system.
    uint16_t free = uint16_t(info.psp + info.blockParagraphs);
    ASSERT_EQ(pc().ReadWord(free, 1), 0) << "a free block behind GLANCE";
    uint8_t type = pc().ReadByte(free, 0);
    uint16_t size = pc().ReadWord(free, 3);
    ASSERT_GT(size, 1000);
    pc().WriteByte(free, 0, 'M');
    pc().WriteWord(free, 3, 99);
    uint16_t taken = uint16_t(free + 100);
    pc().WriteByte(taken, 0, type);
    pc().WriteWord(taken, 1, 0x0008);
    pc().WriteWord(taken, 3, uint16_t(size - 100));

    testpc::RunResult r = Continue(testpc::Until::Exit());
    EXPECT_EQ(r.reason, testpc::StopReason::Exited);
    EXPECT_EQ(r.returnCode, 1);
    EXPECT_NE(pc().Stdout().find("not enough memory"), std::string::npos) << pc().Stdout();
    EXPECT_EQ(Vectors(pc()), before);
}

TEST_F(GlanceInstall, AnotherHotKeyInstallsASecondCopyAndBothWork) {
    StartGlance();
    std::vector<uint32_t> first = Vectors(pc());
    StartGlance(" 1");
    std::vector<uint32_t> second = Vectors(pc());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_NE(first[i], second[i]) << "vector " << int(kHookedVectors[i]);
    StartVictim();
    std::vector<uint8_t> screen = TextScreen();
    for (const char* key : {"Alt+V", "Ctrl+V"}) {
        Keys(key);
        EXPECT_TRUE(PickerShown()) << key << "\n" << pc().ScreenUtf8();
        Keys("Esc");
        EXPECT_FALSE(PickerShown()) << key;
        EXPECT_EQ(TextScreen(), screen) << key;
    }
}

}  // namespace
}  // namespace glance_test
