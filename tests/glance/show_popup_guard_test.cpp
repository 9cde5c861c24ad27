// What the pop-up keeps out of the interrupted program's way: the keys the
// program has not read yet, and its graphics screen.
#include "glance_fixture.h"

namespace glance_test {
namespace {

const std::filesystem::path kShowVictimExe = SHOW_VICTIM_EXE;
const std::filesystem::path kBeepSpyCom = BEEP_SPY_COM;
constexpr uint16_t kBeepCount = 0x104;  // in the spy's PSP segment

class PopupGuardTest : public GlanceTest {
protected:
    uint16_t spyPsp = 0;

    // GLANCE, the bell counter on INT 10h above it, then the program in mode.
    void StartInMode(uint8_t mode) {
        StartGlance();
        ASSERT_EQ(Start(kBeepSpyCom).reason, testpc::StopReason::Resident);
        spyPsp = pc().Program().psp;
        char tail[8];
        std::snprintf(tail, sizeof tail, " %02X", mode);
        pc().ClearStdout();
        Start(kShowVictimExe, tail, testpc::Until::Ticks(1));
        std::string out = pc().Stdout();
        size_t at = out.find("STOP=");
        ASSERT_NE(at, std::string::npos) << out;
        uint16_t segment = uint16_t(std::stoul(out.substr(at + 5, 4), nullptr, 16));
        uint16_t flags = uint16_t(std::stoul(out.substr(at + 10, 4), nullptr, 16));
        for (int tick = 0; tick < 100 && pc().ReadByte(segment, uint16_t(flags + 1)) == 0; ++tick) Ticks(1);
        ASSERT_EQ(pc().ReadByte(segment, uint16_t(flags + 1)), 1) << "the program never finished drawing";
        ASSERT_EQ(pc().VideoMode(), mode);
    }
    uint16_t Beeps() { return pc().ReadWord(spyPsp, kBeepCount); }
    std::vector<uint8_t> VideoMemory() { return pc().ReadBytes(0xA0000, 0x20000); }
};

// Keys typed ahead for the program neither close the picker nor vanish:
// they wait for the program when the pop-up is over, in their order, and
// the keys the pop-up used are not among them.
TEST_F(PopupGuardTest, KeysTypedAheadStayForTheProgram) {
    StartGlance();
    StartVictim();
    pc().PutKeyInBuffer(0x1C0D);  // Enter
    pc().PutKeyInBuffer(0x1E61);  // a
    std::vector<uint8_t> keyboard = pc().ReadBytes(0x41A, 0x24);

    Keys("Alt+V", 12);
    ASSERT_TRUE(PickerShown()) << pc().ScreenUtf8();
    Keys("Down,Esc");
    EXPECT_FALSE(PickerShown());
    EXPECT_EQ(KernelByte("PopupActive"), 0);
    EXPECT_EQ(pc().ReadBytes(0x41A, 0x24), keyboard);
}

struct ModeCase {
    testpc::Adapter adapter;
    uint8_t mode;
    bool popsUp;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << testpc::AdapterName(c.adapter) << " mode " << int(c.mode); }

class PopupOverModeTest : public PopupGuardTest, public ::testing::WithParamInterface<ModeCase> {};

// Over a graphics mode the hot key costs the program nothing but a beep:
// not a pixel, not its mode; over text modes the picker opens, silently.
TEST_P(PopupOverModeTest, GraphicsOnlyBeepsTextPopsUp) {
    const ModeCase& c = GetParam();
    config.adapter = c.adapter;
    StartInMode(c.mode);
    std::vector<uint8_t> before = VideoMemory();
    pc().PressKeys("Alt+V");
    Ticks(24);
    EXPECT_EQ(Beeps(), c.popsUp ? 0 : 1);
    EXPECT_EQ(pc().VideoMode(), c.mode);
    if (c.popsUp) {
        EXPECT_NE(KernelByte("PopupActive"), 0);
        return;
    }
    EXPECT_EQ(KernelByte("PopupActive"), 0);
    EXPECT_TRUE(VideoMemory() == before) << "the program's screen changed";
    // The request is gone: the program runs on and nothing pops up later.
    Ticks(24);
    EXPECT_EQ(Beeps(), 1);
    EXPECT_TRUE(VideoMemory() == before);
}

const ModeCase kModeCases[] = {
    {testpc::Adapter::VgaColour, 0x04, false}, {testpc::Adapter::VgaColour, 0x06, false},
    {testpc::Adapter::VgaColour, 0x0D, false}, {testpc::Adapter::VgaColour, 0x10, false},
    {testpc::Adapter::VgaColour, 0x12, false}, {testpc::Adapter::VgaColour, 0x13, false},
    {testpc::Adapter::Cga, 0x04, false},       {testpc::Adapter::VgaColour, 0x03, true},
    {testpc::Adapter::VgaColour, 0x01, true},  {testpc::Adapter::Mda, 0x07, true},
};

std::string ModeCaseName(const ::testing::TestParamInfo<ModeCase>& info) {
    char name[32];
    std::snprintf(name, sizeof name, "%s_mode%02X", testpc::AdapterName(info.param.adapter), info.param.mode);
    return name;
}

INSTANTIATE_TEST_SUITE_P(Modes, PopupOverModeTest, ::testing::ValuesIn(kModeCases), ModeCaseName);

}  // namespace
}  // namespace glance_test
