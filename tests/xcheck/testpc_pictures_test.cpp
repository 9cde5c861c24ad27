// GFXCHECK's picture of each mode in the test PC must equal the picture
// DOSBox and QEMU agreed on (reference/), for every adapter that has the
// mode. On a difference the test PC's picture and a diff picture are written
// beside the test binary.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "picture_compare.h"
#include "testpc/fixture.h"

namespace {
using testpc::Adapter;
using testpc::TsengChip;

struct Case {
    const char* mode;       // GFXCHECK's word for it
    Adapter adapter;
    const char* reference;  // reference/<name>.png
    TsengChip tseng = TsengChip::Et4000;
};

// A CGA shows modes 05h and 06h otherwise than an EGA or VGA (its colour
// burst bit and colour select register); mode 0Fh needs a monochrome EGA.
constexpr Case kCases[] = {
    {"04", Adapter::Cga, "04"},
    {"04", Adapter::EgaColour, "04"},
    {"04", Adapter::VgaColour, "04"},
    {"05", Adapter::Cga, "05-cga"},
    {"05", Adapter::EgaColour, "05"},
    {"05", Adapter::VgaColour, "05"},
    {"06", Adapter::Cga, "06-cga"},
    {"06", Adapter::EgaColour, "06"},
    {"06", Adapter::VgaColour, "06"},
    {"0D", Adapter::EgaColour, "0D"},
    {"0D", Adapter::VgaColour, "0D"},
    {"0E", Adapter::EgaColour, "0E"},
    {"0E", Adapter::VgaColour, "0E"},
    {"0F", Adapter::EgaMono, "0F"},
    {"0F", Adapter::VgaColour, "0F"},
    {"10", Adapter::EgaColour, "10"},
    {"10", Adapter::VgaColour, "10"},
    {"11", Adapter::VgaColour, "11"},
    {"12", Adapter::VgaColour, "12"},
    {"13", Adapter::VgaColour, "13"},
    {"HERC", Adapter::Hercules, "HERC"},
    {"TSENG29", Adapter::Tseng, "TSENG29", TsengChip::Et4000},
    {"TSENG2D", Adapter::Tseng, "TSENG2D", TsengChip::Et4000},
    {"TSENG2E", Adapter::Tseng, "TSENG2E", TsengChip::Et4000},
    {"TSENG30", Adapter::Tseng, "TSENG30", TsengChip::Et4000},
    {"TSENG29", Adapter::Tseng, "TSENG29", TsengChip::Et3000},
    {"TSENG2D", Adapter::Tseng, "TSENG2D", TsengChip::Et3000},
    {"TSENG2E", Adapter::Tseng, "TSENG2E", TsengChip::Et3000},
    {"TSENG30", Adapter::Tseng, "TSENG30", TsengChip::Et3000},
    {"PARA58", Adapter::Paradise, "PARA58"},
    {"PARA5E", Adapter::Paradise, "PARA5E"},
    {"PARA5F", Adapter::Paradise, "PARA5F"},
};

std::string CaseName(const Case& c) {
    std::string name = std::string(c.mode) + "_" + testpc::AdapterName(c.adapter);
    if (c.adapter == Adapter::Tseng) name += c.tseng == TsengChip::Et3000 ? "_et3000" : "_et4000";
    return name;
}

// Names the case in test output instead of its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << CaseName(c); }

class GfxcheckPicture : public testpc::TestPc, public ::testing::WithParamInterface<Case> {};

TEST_P(GfxcheckPicture, EqualsTheAgreedPicture) {
    const Case& c = GetParam();
    config.adapter = c.adapter;
    config.tsengChip = c.tseng;
    testpc::RunResult run = Start(GFXCHECK_EXE, std::string(" ") + c.mode, testpc::Until::KeyWait());
    ASSERT_EQ(run.reason, testpc::StopReason::WaitingForKey)
        << "GFXCHECK ended with code " << int(run.returnCode) << ":\n" << pc().ScreenUtf8();
    ASSERT_TRUE(pc().GraphicsShown());

    testpc::RgbImage shown = pc().Render();
    xcheck::Picture actual = xcheck::Blank(uint32_t(shown.width), uint32_t(shown.height));
    actual.rgb = shown.rgb;
    xcheck::Picture agreed;
    std::string error;
    std::string referencePath = std::string(XCHECK_REFERENCE_DIR) + "/" + c.reference + ".png";
    ASSERT_TRUE(xcheck::ReadPng(referencePath, agreed, error)) << error;
    ASSERT_EQ(actual.width, agreed.width);
    ASSERT_EQ(actual.height, agreed.height);

    xcheck::Difference d = xcheck::Compare(actual, agreed);
    if (d.pixels != 0) {
        std::string base = "gfxcheck_" + CaseName(c);
        xcheck::WritePng(base + "-ACTUAL.png", actual, error);
        xcheck::WritePng(base + "-diff.png", xcheck::DiffPicture(actual, agreed), error);
        const uint8_t* a = actual.At(d.firstX, d.firstY);
        const uint8_t* b = agreed.At(d.firstX, d.firstY);
        ADD_FAILURE() << d.pixels << " pixels differ from " << referencePath << "; the first at ("
                      << d.firstX << "," << d.firstY << "): " << int(a[0]) << "," << int(a[1]) << ","
                      << int(a[2]) << " here, " << int(b[0]) << "," << int(b[1]) << "," << int(b[2])
                      << " agreed; see " << base << "-diff.png";
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, GfxcheckPicture, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return CaseName(info.param); });

}  // namespace
