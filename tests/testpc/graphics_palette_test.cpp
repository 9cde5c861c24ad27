// Colours: the palettes each BIOS loads on a mode set, the EGA palette
// registers behind the attribute controller's flip-flop, the VGA DAC, and
// the CGA colour select as the CGA, EGA and VGA BIOSes do it.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "testpc/machine.h"
#include "video_script.h"

namespace {

using testpc::Adapter;
using video_script::VideoScript;
using video_script::Word;
using Colours = std::vector<std::pair<int, uint32_t>>;  // colour number, 0xRRGGBB

// Builds a machine from the default configuration with only the adapter changed. Each call gives a
// fresh machine, so palette and DAC changes made for one case cannot leak into the next.
testpc::Machine Make(Adapter adapter) {
    testpc::MachineConfig cfg;
    cfg.adapter = adapter;
    return testpc::Machine(cfg);
}

// Numbers the given colours from 0 by their place in the list. The list may be shorter than
// sixteen: {0x000000, 0xFFFFFF} gives colours 0 and 1, and a test that loops over the result then
// draws and checks just those two.
Colours Sixteen(std::vector<uint32_t> rgb) {
    Colours c;
    for (size_t i = 0; i < rgb.size(); ++i) c.push_back({int(i), rgb[i]});
    return c;
}

// The order matters beyond the mode set checks: the table test below looks colours up from the far
// end, as kStandard16[15 - i].
const Colours kStandard16 = Sixteen({0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                     0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF});
// Four entries, since modes 04h and 05h have two bits per pixel.
const Colours kCyanMagentaWhite = Sixteen({0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF});
const Colours kCyanRedWhite = Sixteen({0x000000, 0x55FFFF, 0xFF5555, 0xFFFFFF});
const Colours kBlackWhite = Sixteen({0x000000, 0xFFFFFF});
// All sixteen numbers are listed so that the test also draws colours above 1: whatever is not 0
// has to come out white.
const Colours kTwoColours = Sixteen({0x000000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                     0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF});
// Mode 0Fh: only planes 0 (video) and 2 (intensity) reach the palette.
const Colours kMonochrome = Sixteen({0x000000, 0xAAAAAA, 0x000000, 0xAAAAAA, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                     0x000000, 0xAAAAAA, 0x000000, 0xAAAAAA, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF});
// The VGA's 256-colour default: the 16 colours, a grey ramp, rings of hues, 8 black.
const Colours k256 = {{0, 0x000000},   {1, 0x0000AA},   {6, 0xAA5500},   {15, 0xFFFFFF}, {16, 0x000000},
                      {17, 0x141414},  {31, 0xFFFFFF},  {32, 0x0000FF},  {40, 0xFF0000}, {44, 0xFFFF00},
                      {104, 0x000071}, {247, 0x2D3141}, {248, 0x000000}, {255, 0x000000}};

// One mode set and the colours expected after it. The pointer refers to one of the constant lists
// above, so several modes can share a list.
struct DefaultCase {
    Adapter adapter;
    uint8_t mode;
    const Colours* colours;
};
const DefaultCase kDefaults[] = {
    {Adapter::Cga, 0x04, &kCyanMagentaWhite},       {Adapter::Cga, 0x05, &kCyanRedWhite},
    {Adapter::Cga, 0x06, &kBlackWhite},             {Adapter::EgaColour, 0x04, &kCyanMagentaWhite},
    {Adapter::EgaColour, 0x06, &kBlackWhite},       {Adapter::EgaColour, 0x0D, &kStandard16},
    {Adapter::EgaColour, 0x0E, &kStandard16},       {Adapter::EgaColour, 0x10, &kStandard16},
    {Adapter::EgaMono, 0x0F, &kMonochrome},         {Adapter::VgaColour, 0x04, &kCyanMagentaWhite},
    {Adapter::VgaColour, 0x05, &kCyanMagentaWhite}, {Adapter::VgaColour, 0x06, &kBlackWhite},
    {Adapter::VgaColour, 0x0D, &kStandard16},       {Adapter::VgaColour, 0x0E, &kStandard16},
    {Adapter::VgaColour, 0x0F, &kMonochrome},       {Adapter::VgaColour, 0x10, &kStandard16},
    {Adapter::VgaColour, 0x11, &kTwoColours},       {Adapter::VgaColour, 0x12, &kStandard16},
    {Adapter::VgaColour, 0x13, &k256},              {Adapter::Tseng, 0x29, &kStandard16},
    {Adapter::Tseng, 0x30, &k256},                  {Adapter::Paradise, 0x58, &kStandard16},
    {Adapter::Paradise, 0x59, &kTwoColours},        {Adapter::Paradise, 0x5F, &k256},
    {Adapter::Video7, 0x62, &kStandard16},          {Adapter::Video7, 0x69, &k256},
    {Adapter::McgaColour, 0x04, &kCyanMagentaWhite}, {Adapter::McgaColour, 0x11, &kBlackWhite},
    {Adapter::McgaColour, 0x13, &k256},
};

// Each colour drawn with INT 10h AH=0Ch at (colour, 0) and looked at in the picture.
TEST(DefaultPalettes, EachModeShowsTheColoursItsBiosLoads) {
    // One machine per case. All colours go on row 0 of the same picture, each at the column equal
    // to its number, so a single Render serves the whole list. Colour 255 lands at x=255, which
    // still fits the narrowest mode, 320 pixels wide.
    for (const DefaultCase& c : kDefaults) {
        testpc::Machine pc = Make(c.adapter);
        VideoScript s;
        // The Video7 modes are set with AX=6F05h and the mode in BL; the others use AH=00h, where
        // the mode number alone is the whole of AX.
        if (c.adapter == Adapter::Video7) s.Int10(0x6F05, c.mode);
        else s.Int10(c.mode);
        // The arguments are AX, BX, CX, DX. For colour 15 that is AX=0C0Fh, CX=15, DX=0: pixel
        // (15, 0) on page 0.
        for (auto [colour, rgb] : *c.colours) s.Int10(uint16_t(0x0C00 | colour), 0, uint16_t(colour), 0);
        s.Run(pc);
        // If the mode was not set, the pixel comparisons would say nothing about its palette, so
        // the test stops here instead of going on.
        ASSERT_EQ(pc.VideoMode(), c.mode) << testpc::AdapterName(c.adapter);
        testpc::RgbImage img = pc.Render();
        for (auto [colour, rgb] : *c.colours)
            EXPECT_EQ(img.Pixel(colour, 0), rgb)
                << testpc::AdapterName(c.adapter) << " mode " << std::hex << int(c.mode) << " colour " << std::dec << colour;
    }
}

// AX=1000h sets one palette register. The EGA's six colour lines show on a
// 350-line display as rgbRGB, on a 200-line one as RGBI; the VGA BIOS loads
// the DAC so that its 200-line modes read the registers the same way.
TEST(PaletteRegisters, OneRegisterThroughTheBiosReadAsTheDisplayDoes) {
    // The same register value gives different colours by line count. 0Ch is binary 001100: as
    // rgbRGB that is full red plus weak blue, AA0055. As RGBI only bits 0-2 and bit 4 count,
    // leaving plain red, AA0000. 3Eh has bit 4 set along with red and green, hence bright yellow,
    // FFFF55.
    struct Case {
        Adapter adapter;
        uint8_t mode, value;
        uint32_t rgb;
    } const cases[] = {
        {Adapter::EgaColour, 0x10, 0x0C, 0xAA0055}, {Adapter::EgaColour, 0x0E, 0x0C, 0xAA0000},
        {Adapter::EgaColour, 0x0E, 0x3E, 0xFFFF55}, {Adapter::VgaColour, 0x12, 0x0C, 0xAA0055},
        {Adapter::VgaColour, 0x0E, 0x0C, 0xAA0000}, {Adapter::VgaColour, 0x0D, 0x3A, 0x55FF55},
    };
    for (const Case& c : cases) {
        testpc::Machine pc = Make(c.adapter);
        VideoScript s;
        // The pixel is drawn in colour 1 before register 1 changes, so the test also shows that a
        // palette write recolours what is already on the screen. BL is the register and BH the
        // value; AX=1007h then asks for register 1 again.
        s.Int10(c.mode).Int10(0x0C01, 0, 0, 0).Int10(0x1000, uint16_t(c.value << 8 | 1)).Int10(0x1007, 0x0001);
        auto answers = s.Run(pc);
        EXPECT_EQ(pc.Render().Pixel(0, 0), c.rgb) << testpc::AdapterName(c.adapter) << " mode " << int(c.mode);
        // Each call answers with eight bytes, AX, BX, CX, DX. AX=1007h is the fourth call, so its
        // BX starts at 3 * 8 + 2 = 26 and the value is in BH. The EGA's palette registers cannot
        // be read back, so only the VGA is asked.
        if (c.adapter == Adapter::VgaColour) EXPECT_EQ(Word(answers, 3 * 8 + 2) >> 8, c.value) << "AX=1007h";
    }
}

TEST(PaletteRegisters, AllSixteenAndTheBorderFromATable) {
    // Register i gets the value that normally shows colour 15 - i; the seventeenth byte is the
    // border. Register 9 gets 14h, which is brown, so it must look like standard colour 6. The
    // values are six-bit rgbRGB codes, which is why the test uses a 350-line mode.
    const std::vector<uint8_t> reversed = {0x3F, 0x3E, 0x3D, 0x3C, 0x3B, 0x3A, 0x39, 0x38,
                                           0x07, 0x14, 0x05, 0x04, 0x03, 0x02, 0x01, 0x00, 0x2A};
    for (Adapter adapter : {Adapter::EgaColour, Adapter::VgaColour}) {
        testpc::Machine pc = Make(adapter);
        VideoScript s;
        s.Int10(0x0010);
        for (int i = 0; i < 16; ++i) s.Int10(uint16_t(0x0C00 | i), 0, uint16_t(i), 0);
        // The buffer for reading back starts out as EEh, a value that is not in the table, so a
        // call that stores nothing cannot pass by accident.
        s.Int10Buffer(0x1002, 0, 0, reversed).Int10Buffer(0x1009, 0, 0, std::vector<uint8_t>(17, 0xEE));
        auto answers = s.Run(pc);
        testpc::RgbImage img = pc.Render();
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(img.Pixel(i, 0), kStandard16[size_t(15 - i)].second) << testpc::AdapterName(adapter) << " colour " << i;
        if (adapter == Adapter::VgaColour) {
            // A call with a buffer answers with its registers and then the buffer. AX=1009h is the
            // last call, so its 17 bytes are the last of the answers.
            std::vector<uint8_t> readBack(answers.end() - 17, answers.end());
            EXPECT_EQ(readBack, reversed) << "AX=1009h";
        }
    }
}

// Reading 3DAh puts the flip-flop back to "index"; without it a program's
// index lands as data after the BIOS left the flip-flop on data.
TEST(PaletteRegisters, TheFlipFlopNeedsTheStatusRead) {
    // With the status read, 3C0h takes 01h as index, 04h as data and 20h as index, whose bit 5
    // gives the palette back to the display. Without it the roles swap: 01h is data, 04h an index
    // with bit 5 clear and 20h data again, so bit 5 stays clear and nothing is shown.
    for (bool reset : {true, false}) {
        testpc::Machine pc = Make(Adapter::VgaColour);
        VideoScript s;
        // This BIOS call writes register 2, not register 1 which the pixel uses. It is there for
        // the state in which it leaves the flip-flop.
        s.Int10(0x0012).Int10(0x0C01, 0, 0, 0).Int10(0x1000, 0x0102);
        if (reset) s.Touch(0x3DA);
        s.Out(0x3C0, 0x01).Out(0x3C0, 0x04).Out(0x3C0, 0x20);
        s.Run(pc);
        uint32_t shown = pc.Render().Pixel(0, 0);
        if (reset) EXPECT_EQ(shown, 0xAA0000u) << "register 1 now holds red";
        else EXPECT_EQ(shown, 0x000000u) << "the palette stayed open to the CPU: the screen is blank";
    }
}

TEST(Dac, PortsAndBiosCallsSetAndReadSixBitEntries) {
    testpc::Machine pc = Make(Adapter::VgaColour);
    VideoScript s;
    s.Int10(0x0013);
    // Colours 5 to 8 are each changed in a different way below; colour 9 is left alone to show
    // that the block write of two entries stops in time.
    for (int i = 5; i <= 9; ++i) s.Int10(uint16_t(0x0C00 | i), 0, uint16_t(i), 0);
    s.Dac(5, 63, 0, 31);                                              // ports
    s.Int10(0x1010, 6, 0x3F00, 0x0000);                               // BX=6: DH=0, CH=63, CL=0
    s.Int10Buffer(0x1012, 7, 2, {0x3F, 0x3F, 0x00, 0xFF, 0x00, 0x01});  // 7 and 8; FFh keeps 6 bits
    // Both read calls come after all the writes, so they answer with the final entries: AX=1015h
    // the one set through the ports, AX=1017h the two set as a block.
    s.Int10(0x1015, 5).Int10Buffer(0x1017, 7, 2, std::vector<uint8_t>(6, 0xEE));
    // Writing 8 to 3C7h selects the entry to read; three reads of 3C9h then step through its
    // parts. 3C7h itself is read last and answers with the DAC state, where 3 means reading.
    s.Out(0x3C7, 8).In(0x3C9).In(0x3C9).In(0x3C9).In(0x3C7);
    auto answers = s.Run(pc);
    testpc::RgbImage img = pc.Render();
    EXPECT_EQ(img.Pixel(5, 0), 0xFF007Du) << "31 of 63 is 125 of 255";
    EXPECT_EQ(img.Pixel(6, 0), 0x00FF00u);
    EXPECT_EQ(img.Pixel(7, 0), 0xFFFF00u);
    EXPECT_EQ(img.Pixel(8, 0), 0xFF0004u);
    EXPECT_EQ(img.Pixel(9, 0), 0x5555FFu) << "untouched default";
    // AX=1015h: DH=red, CH=green, CL=blue.
    const size_t at1015 = 8 + 8 * 5 + 8 + (8 + 6);  // after the mode set, pixels, 1010h and 1012h
    // Offset 6 in a register answer is DX, so its high byte is DH. Offset 4 is CX: 001Fh is CH=0
    // for green and CL=31 for blue. Port writes add nothing to the answers, so s.Dac does not
    // count in the offset.
    EXPECT_EQ(Word(answers, at1015 + 6) >> 8, 63);
    EXPECT_EQ(Word(answers, at1015 + 4), 0x001F);
    // From at1015, eight bytes are the registers of AX=1015h and eight more those of AX=1017h, so
    // the buffer lies at +16 to +21. A call added to the script before this point moves all these
    // offsets.
    std::vector<uint8_t> block(answers.begin() + long(at1015 + 16), answers.begin() + long(at1015 + 22));
    EXPECT_EQ(block, (std::vector<uint8_t>{0x3F, 0x3F, 0x00, 0x3F, 0x00, 0x01}));
    EXPECT_EQ((std::vector<uint8_t>(answers.end() - 4, answers.end())), (std::vector<uint8_t>{0x3F, 0x00, 0x01, 0x03}))
        << "3C9h reads red, green, blue; 3C7h says reading";
}

TEST(Dac, PelMaskAndColourSelectPaging) {
    testpc::Machine pc = Make(Adapter::VgaColour);
    VideoScript s;
    // The mask is applied when the pixel is shown, not when it is written: 15h AND 0Fh is 05h, so
    // DAC entry 5 supplies the colour, AA00AA.
    s.Int10(0x0013).Int10(0x0C15, 0, 0, 0).Int10(0x1018, 0x0F);  // pixel 15h masked to 05h
    s.Int10(0x1019);
    auto answers = s.Run(pc);
    EXPECT_EQ(pc.Render().Pixel(0, 0), 0xAA00AAu);
    EXPECT_EQ(answers.at(8 * 3 + 2), 0x0F) << "AX=1019h answers BL";

    testpc::Machine paged = Make(Adapter::VgaColour);
    VideoScript t;
    // Entry 21h is set apart from the default colours so that only the right page can give this
    // cyan: page 2 times 16 plus colour 1 is 33, or 21h.
    t.Int10(0x0012).Int10(0x0C01, 0, 0, 0).Dac(0x21, 0, 63, 63);
    // With BL=0, BH picks the paging mode; with BL=1 it picks the page. The mode comes first
    // because it decides how large a page is.
    t.Int10(0x1013, 0x0100).Int10(0x1013, 0x0201).Int10(0x101A);  // 16 pages of 16, page 2
    auto pagedAnswers = t.Run(paged);
    EXPECT_EQ(paged.Render().Pixel(0, 0), 0x00FFFFu) << "colour 1 from DAC entry 21h";
    EXPECT_EQ(Word(pagedAnswers, 8 * 4 + 2), 0x0201) << "AX=101Ah: BH page 2, BL paging by 16";
}

// AH=0Bh: the CGA BIOS writes 3D9h; the EGA and VGA BIOSes set palette
// registers, which in mode 6 also recolours the foreground.
TEST(ColourSelect, CgaEgaAndVgaBiosesGiveTheSameColoursInMode4) {
    // The steps build on one another. BH=1 changes only the palette bit, 20h, so the first step
    // keeps the brightness bit 10h from the mode set. BH=0 replaces the low five bits: BL=01h
    // gives 01h, which clears the brightness too. The last step adds 20h to that, giving 21h.
    struct Step {
        uint16_t bx;
        std::vector<uint32_t> colours;
        uint8_t dataArea;  // 0040:0066
    } const steps[] = {
        {0x0100, {0x000000, 0x55FF55, 0xFF5555, 0xFFFF55}, 0x10},  // palette 0, bright
        {0x0001, {0x0000AA, 0x00AA00, 0xAA0000, 0xAA5500}, 0x01},  // blue background, not bright
        {0x0101, {0x0000AA, 0x00AAAA, 0xAA00AA, 0xAAAAAA}, 0x21},  // palette 1
    };
    for (Adapter adapter : {Adapter::Cga, Adapter::EgaColour, Adapter::VgaColour}) {
        testpc::Machine pc = Make(adapter);
        VideoScript draw;
        draw.Int10(0x0004);
        // Pixel 0 is not drawn: the mode set leaves it in colour 0, so it shows the background.
        for (int i = 1; i < 4; ++i) draw.Int10(uint16_t(0x0C00 | i), 0, uint16_t(i), 0);
        draw.Run(pc);
        // The steps must run in this order on the same machine, and the pixels are not drawn
        // again: each call only recolours them.
        for (const Step& step : steps) {
            VideoScript s;
            s.Int10(0x0B00, step.bx);
            s.Run(pc);
            testpc::RgbImage img = pc.Render();
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(img.Pixel(i, 0), step.colours[size_t(i)])
                    << testpc::AdapterName(adapter) << " BX=" << std::hex << step.bx << " colour " << i;
            EXPECT_EQ(pc.ReadByte(0x40, 0x66), step.dataArea);
        }
    }
}

TEST(ColourSelect, BackgroundCallInMode6) {
    struct Case {
        Adapter adapter;
        uint32_t background, foreground;
    } const cases[] = {
        {Adapter::Cga, 0x000000, 0xAA0000},        // 3D9h bits 0-3 are the foreground
        {Adapter::EgaColour, 0xAA0000, 0x00AAAA},  // register 0 red, 1 from the palette bits
        {Adapter::VgaColour, 0xAA0000, 0x00AAAA},
    };
    for (const Case& c : cases) {
        testpc::Machine pc = Make(c.adapter);
        VideoScript s;
        // The pixel goes to x=1, so that x=0 stays background and both can be read from one
        // picture. BX=0004h is the background call with colour 4, red; bit 4 is clear, so the EGA
        // and VGA foreground is the normal cyan and not the bright one.
        s.Int10(0x0006).Int10(0x0C01, 0, 1, 0).Int10(0x0B00, 0x0004);
        s.Run(pc);
        testpc::RgbImage img = pc.Render();
        EXPECT_EQ(img.Pixel(0, 0), c.background) << testpc::AdapterName(c.adapter);
        EXPECT_EQ(img.Pixel(1, 0), c.foreground) << testpc::AdapterName(c.adapter);
    }
}

}  // namespace
