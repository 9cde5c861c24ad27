// CGA snow: writes into 80-column text memory that miss the retrace are
// counted; waiting at the status port, as programs must, leaves none.
#include "testpc/fixture.h"

namespace {

struct SnowCase {
    const char* name;
    char how;  // see snow.S
    testpc::Adapter adapter;
    bool snows;
};
void PrintTo(const SnowCase& c, std::ostream* os) { *os << c.name; }

class Snow : public testpc::TestPc, public ::testing::WithParamInterface<SnowCase> {};

TEST_P(Snow, OnlyWritesOutsideTheRetraceCount) {
    const SnowCase& c = GetParam();
    config.adapter = c.adapter;
    ASSERT_EQ(Start(GUEST_DIR "/snow.COM", std::string(" ") + c.how).reason, testpc::StopReason::Exited);
    EXPECT_EQ(pc().CharAt(1, c.how == 'F' ? 40 : 80), 'A') << "all 80 cells written";
    if (c.snows)
        EXPECT_GT(pc().SnowWrites(), 40u);
    else
        EXPECT_EQ(pc().SnowWrites(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Writes, Snow, ::testing::Values(
    SnowCase{"CgaWithoutWaiting", 'N', testpc::Adapter::Cga, true},
    SnowCase{"CgaAfterEachHorizontalRetrace", 'W', testpc::Adapter::Cga, false},
    SnowCase{"CgaWithinOneVerticalRetrace", 'V', testpc::Adapter::Cga, false},
    SnowCase{"Cga40ColumnsWithoutWaiting", 'F', testpc::Adapter::Cga, false},
    SnowCase{"VgaWithoutWaiting", 'N', testpc::Adapter::VgaColour, false}),
    [](const ::testing::TestParamInfo<SnowCase>& info) { return std::string(info.param.name); });

// One retrace seen lets one cell through, not a whole row.
TEST(SnowRule, OneHorizontalRetraceTakesOneWrite) {
    testpc::MachineConfig cfg;
    cfg.adapter = testpc::Adapter::Cga;
    testpc::Machine pc(cfg);
    // mov dx,3DAh; a: in al,dx; test al,8; jnz a (out of the vertical retrace);
    // b: in al,dx; test al,1; jnz b; c: in al,dx; test al,1; jz c (a horizontal one begins);
    // mov ax,B800h; mov es,ax; xor di,di; mov cx,8; rep stosw (eight words at once);
    // mov ax,4C00h; int 21h
    pc.Files().AddFile("\\BURST.COM", std::vector<uint8_t>{
        0xBA, 0xDA, 0x03, 0xEC, 0xA8, 0x08, 0x75, 0xFB, 0xEC, 0xA8, 0x01, 0x75, 0xFB, 0xEC, 0xA8, 0x01, 0x74, 0xFB,
        0xB8, 0x00, 0xB8, 0x8E, 0xC0, 0x31, 0xFF, 0xB9, 0x08, 0x00, 0xF3, 0xAB, 0xB8, 0x00, 0x4C, 0xCD, 0x21});
    pc.RunProgram("BURST.COM");
    EXPECT_EQ(pc.SnowWrites(), 7u);
}

}  // namespace
