/*
 * Runs guest programs on emulated PCs with different display adapters and checks the adapter code
 * they detect. AdapterTest calls the detection twice in one run and compares code, segment and
 * port, while ProbeTest runs a separate probe program that also prints the raw BIOS answers.
 * CodeByRules works the code out again from those answers, which gives a second opinion beside the
 * fixed tables.
 */
#include "scenario.h"

namespace toolkit_test {
namespace {
using testpc::Adapter;

struct AdapterCase {
    const char* name;
    Adapter adapter;
    uint8_t egaSwitches;
    uint16_t crtcPort;  // 0: as the adapter's BIOS sets it
    int code;
    const char* segment;
    const char* port;
};
// googletest finds this overload by argument lookup and prints the name in place of the raw bytes
// of the case.
void PrintTo(const AdapterCase& c, std::ostream* os) { *os << c.name; }

// The same adapter can give different codes: EGA colour is 5 with switches 9 but 10 with switches
// 6, and VGA mono is 6 on its own controller but 11 on port 3D4h.
const AdapterCase kAdapterCases[] = {
    {"MDA", Adapter::Mda, 0x09, 0, 1, "B000", "0"},
    {"Hercules", Adapter::Hercules, 0x09, 0, 2, "B000", "0"},
    {"CGA", Adapter::Cga, 0x09, 0, 3, "B800", "3DA"},
    {"EGA mono", Adapter::EgaMono, 0x09, 0, 4, "B000", "0"},
    {"EGA colour", Adapter::EgaColour, 0x09, 0, 5, "B800", "0"},
    {"EGA colour, second switch group", Adapter::EgaColour, 0x06, 0, 10, "B800", "0"},
    // BH = 1 with switches 6 on the colour controller decides nothing: CGA.
    {"EGA mono answer, switches 6, colour controller", Adapter::EgaMono, 0x06, 0x3D4, 3, "B800",
     "3DA"},
    {"VGA colour", Adapter::VgaColour, 0x09, 0, 7, "B800", "0"},
    {"VGA mono", Adapter::VgaMono, 0x09, 0, 6, "B000", "0"},
    {"VGA analog mono display, colour controller", Adapter::VgaMono, 0x09, 0x3D4, 11, "B800",
     "0"},
    {"VGA analog colour display, mono controller", Adapter::VgaColour, 0x09, 0x3B4, 6, "B000",
     "0"},
    {"MCGA colour", Adapter::McgaColour, 0x09, 0, 9, "B800", "0"},
    {"MCGA mono", Adapter::McgaMono, 0x09, 0, 8, "B800", "0"},
    {"Tseng", Adapter::Tseng, 0x09, 0, 7, "B800", "0"},
    {"Paradise", Adapter::Paradise, 0x09, 0, 7, "B800", "0"},
    {"Video7", Adapter::Video7, 0x09, 0, 7, "B800", "0"},
};

class AdapterTest : public ToolkitPc, public testing::WithParamInterface<AdapterCase> {};

TEST_P(AdapterTest, CodeSegmentPortAndNoSecondProbe) {
    const AdapterCase& c = GetParam();
    config.adapter = c.adapter;
    config.egaSwitches = c.egaSwitches;
    // The BIOS data area keeps the CRT controller's port at 0040:0063. It is changed before the
    // program starts, so the first detection already sees it.
    if (c.crtcPort) pc().WriteWord(0x40, 0x63, c.crtcPort);
    StartToWait("adapter");
    // Taken while the program waits between its two calls. An equal count at the next wait shows
    // that the second call issued no INT 10h of its own.
    uint64_t videoCalls = pc().InterruptsIssued(0x10);
    // In between, the program makes the BIOS name the other CRT controller,
    // so a new probe would answer differently.
    QueueKeys("Enter");
    RunToWait();
    EXPECT_EQ(pc().InterruptsIssued(0x10), videoCalls) << "the second call probed";
    QueueKeys("Enter");
    Continue(testpc::Until::Exit());
    ASSERT_EQ(Last().reason, testpc::StopReason::Exited);
    auto report = ParseReport(pc().Stdout());
    // An ASSERT, because the lines below index both report entries.
    ASSERT_EQ(report.size(), 2u) << pc().Stdout();
    EXPECT_EQ(Number(report[0], "result"), c.code);
    EXPECT_EQ(report[0]["segment"], c.segment);
    EXPECT_EQ(report[0]["port"], c.port);
    EXPECT_EQ(Number(report[1], "again"), c.code);
    EXPECT_EQ(Number(report[1], "code"), c.code);
    EXPECT_EQ(report[1]["segment"], c.segment);
    EXPECT_EQ(report[1]["port"], c.port);
}

INSTANTIATE_TEST_SUITE_P(Adapters, AdapterTest, testing::ValuesIn(kAdapterCases),
                         [](const testing::TestParamInfo<AdapterCase>& info) { return NameOf(info.param.name); });

// The DOSBox cross-check's probe, here with the same adapters: the code must
// be the one the rules give for the raw answers the probe printed.
struct ProbeCase {
    const char* machine;
    Adapter adapter;
    int code;
};
void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.machine; }

const ProbeCase kProbeCases[] = {
    {"vgaonly", Adapter::VgaColour, 7}, {"svga_s3", Adapter::VgaColour, 7},
    {"svga_et4000", Adapter::Tseng, 7}, {"svga_paradise", Adapter::Paradise, 7},
    {"ega", Adapter::EgaColour, 5},     {"cga", Adapter::Cga, 3},
    {"hercules", Adapter::Hercules, 2},
};

int Hex(const Report& report, const std::string& key) {
    auto it = report.find(key);
    // -1 marks a missing key and cannot be mistaken for a register byte, which lies in 0 to FFh.
    return it == report.end() ? -1 : std::stoi(it->second, nullptr, 16);
}

// The detection rules in their probe order, from the probe's raw answers.
int CodeByRules(const Report& r) {
    // Port 3B4h belongs to the monochrome controller, 3D4h to the colour one.
    bool mono = (Hex(r, "crtc") & 0xFF) == 0xB4;
    int al = Hex(r, "vga_al"), bl = Hex(r, "vga_bl");
    int egaBl = Hex(r, "ega_bl"), egaBh = Hex(r, "ega_bh"), egaCl = Hex(r, "ega_cl");
    if (mono && Number(r, "moves")) return 2;
    if (al == 0x1A && bl == 7) return mono ? 6 : 11;
    if (al == 0x1A && bl == 8) return mono ? 6 : 7;
    // BL goes in as 10h and comes back unchanged when no EGA BIOS answers the call.
    if (egaBl != 0x10) {
        if ((egaCl & 6) != 6) return egaBh == 0 ? 5 : 4;
        if (egaBh == 0) return 10;
    }
    if (mono) return 1;
    if (al == 0) return 3;
    return bl == 0x0B ? 8 : 9;
}

class ProbeTest : public ToolkitPc, public testing::WithParamInterface<ProbeCase> {};

// Two checks on one code: if only the first fails, the raw answers have changed; if only the
// second fails, the program's decision departs from the rules.
TEST_P(ProbeTest, SameCodeAsOnRealDos) {
    config.adapter = GetParam().adapter;
    Start(ADPROBE_EXE);
    auto report = ParseReport(pc().Stdout());
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(Number(report[0], "code"), GetParam().code) << pc().Stdout();
    EXPECT_EQ(Number(report[0], "code"), CodeByRules(report[0])) << pc().Stdout();
}

INSTANTIATE_TEST_SUITE_P(Machines, ProbeTest, testing::ValuesIn(kProbeCases),
                         [](const testing::TestParamInfo<ProbeCase>& info) {
                             // The machine names hold only letters, digits and underscores, so
                             // googletest accepts them unchanged as test names.
                             return std::string(info.param.machine);
                         });
}  // namespace
}  // namespace toolkit_test
