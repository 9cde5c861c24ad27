// Pictures of the screen: every mode at its own size, text pages from the
// CRT controller's start address, blanked displays, and the runner's --shot
// of a graphics screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "png_file.h"
#include "testpc/fixture.h"
#include "video_script.h"

namespace {

using testpc::Adapter;
using video_script::VideoScript;

class PictureTest : public testpc::TestPc {};

TEST_F(PictureTest, EachModeAtItsOwnSize) {
    // Text modes are measured in cells of 8 x 16: 40 columns by 25 rows make 320 x 400, and 80
    // columns 640 x 400, for the Mda too. The 200-line graphics modes keep 200 rows; they are not
    // doubled.
    struct Case {
        Adapter adapter;
        uint16_t ax;  // the mode set (AX=6F05h: BX is the Video7 mode)
        uint16_t bx;
        int width, height;
        bool graphics;
    } const cases[] = {
        {Adapter::VgaColour, 0x0001, 0, 320, 400, false}, {Adapter::VgaColour, 0x0003, 0, 640, 400, false},
        {Adapter::VgaColour, 0x0004, 0, 320, 200, true},  {Adapter::VgaColour, 0x0006, 0, 640, 200, true},
        {Adapter::VgaColour, 0x000D, 0, 320, 200, true},  {Adapter::VgaColour, 0x000E, 0, 640, 200, true},
        {Adapter::VgaColour, 0x000F, 0, 640, 350, true},  {Adapter::VgaColour, 0x0010, 0, 640, 350, true},
        {Adapter::VgaColour, 0x0011, 0, 640, 480, true},  {Adapter::VgaColour, 0x0012, 0, 640, 480, true},
        {Adapter::VgaColour, 0x0013, 0, 320, 200, true},  {Adapter::Tseng, 0x0029, 0, 800, 600, true},
        {Adapter::Tseng, 0x002D, 0, 640, 350, true},      {Adapter::Tseng, 0x002E, 0, 640, 480, true},
        {Adapter::Tseng, 0x0030, 0, 800, 600, true},      {Adapter::Paradise, 0x0058, 0, 800, 600, true},
        {Adapter::Paradise, 0x005E, 0, 640, 400, true},   {Adapter::Video7, 0x6F05, 0x62, 800, 600, true},
        {Adapter::Cga, 0x0006, 0, 640, 200, true},        {Adapter::Mda, 0x0007, 0, 640, 400, false},
        {Adapter::McgaColour, 0x0011, 0, 640, 480, true},
    };
    for (const Case& c : cases) {
        config.adapter = c.adapter;
        // This local machine hides the fixture's pc() inside the loop, so every case gets a
        // machine with its own adapter.
        testpc::Machine pc(config);
        VideoScript s;
        s.Int10(c.ax, c.bx);
        s.Run(pc);
        // The number is printed in decimal: mode 12h appears as AX=18 and 6F05h as AX=28421.
        const std::string name = std::string(testpc::AdapterName(c.adapter)) + " AX=" + std::to_string(c.ax);
        EXPECT_EQ(pc.GraphicsShown(), c.graphics) << name;
        // Render gives RGB and Frame colour numbers; the two must agree on the size. For Frame the
        // height follows from the width and the number of pixels.
        testpc::RgbImage img = pc.Render();
        testpc::IndexFrame f = pc.Frame();
        EXPECT_EQ(img.width, c.width) << name;
        EXPECT_EQ(img.height, c.height) << name;
        EXPECT_EQ(f.width, c.width) << name;
        EXPECT_EQ(f.pixels.size(), size_t(c.width) * size_t(c.height)) << name;
    }
    // Hercules graphics come from its ports, not from the BIOS.
    config.adapter = Adapter::Hercules;
    // Bit 0 of 3BFh has to come first, since it permits the graphics bit in 3B8h. 0Ah is that bit,
    // 02h, plus video enable, 08h, written last when the CRT controller has its graphics timing.
    VideoScript herc;
    herc.Out(0x3BF, 0x01).HerculesGraphicsCrtc().Out(0x3B8, 0x0A);
    herc.Run(pc());
    EXPECT_EQ(Screenshot().width, 720);
    EXPECT_EQ(Frame().height, 348);
}

// The text renderer shows the page the CRT controller starts at.
TEST_F(PictureTest, TextPageShownIsTheCrtcStart) {
    VideoScript s;
    // An 80 x 25 page holds 4000 bytes but starts at a multiple of 1000h. Every byte is DBh,
    // character and attribute alike, so each cell is a full block in foreground colour 0Bh.
    // AX=0501h then shows page 1.
    s.Fill(0xB800, 0x1000, 4000, 0xDB).Int10(0x0501);
    s.Run(pc());
    testpc::IndexFrame f = Frame();
    EXPECT_EQ(f.At(0, 0), 0xDB & 15) << "page 1: full blocks (DBh) in colour DBh & 15";
    VideoScript back;
    back.Int10(0x0500);
    back.Run(pc());
    EXPECT_EQ(Frame().At(0, 0), 0) << "page 0 is blank";
    // After an 8x8 font load a page is 80 x 50 x 2 + 256 = 2040h bytes long.
    VideoScript fifty;
    // Only the first row, 80 x 2 = 160 bytes, is filled. The earlier fill ended at 1000h + 4000 =
    // 1FA0h, below 2040h, so the blocks seen here can only come from this one.
    fifty.Int10(0x1112).Fill(0xB800, 0x2040, 160, 0xDB).Int10(0x0501);
    fifty.Run(pc());
    EXPECT_EQ(pc().ReadWord(0x40, 0x4E), 0x2040);
    EXPECT_EQ(Frame().At(0, 0), 0xDB & 15) << "page 1 starts at 2040h";
}

TEST_F(PictureTest, ADisabledDisplayShowsBlack) {
    // An index of 100h is no register number: it marks a port that takes the value directly.
    struct Case {
        Adapter adapter;
        uint8_t mode;
        uint16_t port, index;
        uint8_t value;  // index < 0x100: sequencer register
    } const cases[] = {
        {Adapter::VgaColour, 0x12, 0x3C4, 0x01, 0x21},   // sequencer: screen off
        {Adapter::Cga, 0x04, 0x3D8, 0x100, 0x22},        // mode control without video enable
        {Adapter::Mda, 0x07, 0x3B8, 0x100, 0x21},
    };
    for (const Case& c : cases) {
        config.adapter = c.adapter;
        testpc::Machine pc(config);
        VideoScript s;
        s.Int10(c.mode);
        // The screen needs something to hide, or a black picture would prove nothing. The pixels
        // serve the graphics modes; the letter A written below with AH=0Eh serves the Mda's text
        // mode.
        for (int i = 0; i < 16; ++i) s.Int10(uint16_t(0x0C00 | i), 0, uint16_t(i), 0);
        s.Int10(0x0E41);
        // The sequencer takes the register number at 3C4h and the value at 3C5h; bit 5 of register
        // 1 turns the screen off. In the two mode control values it is bit 3, video enable, that
        // is clear.
        if (c.index < 0x100) s.Out(c.port, uint8_t(c.index)).Out(uint16_t(c.port + 1), c.value);
        else s.Out(c.port, c.value);
        s.Run(pc);
        testpc::RgbImage img = pc.Render();
        size_t lit = 0;
        // Counts colour bytes, not pixels: zero means that red, green and blue are 0 everywhere.
        for (uint8_t v : img.rgb) lit += v != 0;
        EXPECT_EQ(lit, 0u) << testpc::AdapterName(c.adapter);
    }
}

TEST(Runner, ShotOfAGraphicsScreen) {
    const std::string shot = ::testing::TempDir() + "runner_graphics.png", text = ::testing::TempDir() + "runner_graphics.txt";
    // The output is redirected to the file before 2>&1, so that the runner's error messages land
    // there too and appear in a failed check.
    std::string cmd = std::string(TESTPC_RUNNER) + " --shot " + shot + " " + GUEST_DIR + "/gfxshot.COM > " + text + " 2>&1";
    int status = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 0) << "waiting for a key";
    std::ifstream in(text);
    std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(out.find("(graphics, mode 13h, 320x200)"), std::string::npos) << out;
    testpc::RgbImage img = png_file::Read(shot);
    ASSERT_EQ(img.width, 320);
    ASSERT_EQ(img.height, 200);
    // The ends of the first row, the start of the second and the last pixel of all: a wrong row
    // length or a cut-off picture would move or lose these.
    EXPECT_EQ(img.Pixel(319, 0), 0xFFFFFFu);
    EXPECT_EQ(img.Pixel(0, 1), 0xAA0000u);
    EXPECT_EQ(img.Pixel(319, 199), 0xAA0000u);
}

}  // namespace
