// Video memory of each adapter as the CPU reaches it: the EGA/VGA planes and
// graphics controller, chain 4, the Super VGA banks, the CGA interleave, the
// Hercules pages, display pages and the windows where nothing answers.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "testpc/machine.h"
#include "video_script.h"

namespace {

using testpc::Adapter;
using video_script::VideoScript;

enum : uint8_t { kSetReset = 0, kEnableSetReset = 1, kColourCompare = 2, kDataRotate = 3, kReadMap = 4,
                 kGraphicsMode = 5, kDontCare = 7, kBitMask = 8 };
enum : uint8_t { kMapMask = 2 };

testpc::MachineConfig Config(Adapter adapter, testpc::TsengChip chip = testpc::TsengChip::Et4000) {
    testpc::MachineConfig cfg;
    cfg.adapter = adapter;
    cfg.tsengChip = chip;
    return cfg;
}

// Planes 0-3 of offset 0 hold 0Fh, 33h, 55h, FFh; the latches are loaded from there.
constexpr uint8_t kPlanes[4] = {0x0F, 0x33, 0x55, 0xFF};
VideoScript PlanesPrepared() {
    VideoScript s;
    s.Int10(0x0012);
    for (int p = 0; p < 4; ++p) s.Seq(kMapMask, uint8_t(1 << p)).Poke(0xA000, 0, kPlanes[p]);
    s.Seq(kMapMask, 0x0F).Peek(0xA000, 0);
    return s;
}
// Appends the four planes' bytes at an offset to the answers.
void ReadPlanes(VideoScript& s, uint16_t offset) {
    for (int p = 0; p < 4; ++p) s.Gc(kReadMap, uint8_t(p)).Peek(0xA000, offset);
}

struct WriteCase {
    const char* name;
    uint8_t mode, setReset, enable, rotate, bitMask, mapMask, value;
    uint8_t planes[4];
};

// Expected planes worked out by hand from the registers' definitions.
const WriteCase kWriteCases[] = {
    {"mode 0, plain", 0, 0, 0, 0x00, 0xFF, 0x0F, 0xA5, {0xA5, 0xA5, 0xA5, 0xA5}},
    {"mode 0, bit mask F0h keeps the latches' low bits", 0, 0, 0, 0x00, 0xF0, 0x0F, 0xA5, {0xAF, 0xA3, 0xA5, 0xAF}},
    {"mode 0, set/reset 5 on every plane", 0, 0x05, 0x0F, 0x00, 0xFF, 0x0F, 0x12, {0xFF, 0x00, 0xFF, 0x00}},
    {"mode 0, set/reset on planes 0 and 1 only", 0, 0x01, 0x03, 0x00, 0xFF, 0x0F, 0x3C, {0xFF, 0x00, 0x3C, 0x3C}},
    {"mode 0, rotate by 4", 0, 0, 0, 0x04, 0xFF, 0x0F, 0x12, {0x21, 0x21, 0x21, 0x21}},
    {"mode 0, AND with the latches", 0, 0, 0, 0x08, 0xFF, 0x0F, 0x3C, {0x0C, 0x30, 0x14, 0x3C}},
    {"mode 0, OR with the latches", 0, 0, 0, 0x10, 0xFF, 0x0F, 0x81, {0x8F, 0xB3, 0xD5, 0xFF}},
    {"mode 0, XOR with the latches", 0, 0, 0, 0x18, 0xFF, 0x0F, 0xFF, {0xF0, 0xCC, 0xAA, 0x00}},
    {"mode 0, map mask 5: planes 1 and 3 untouched", 0, 0, 0, 0x00, 0xFF, 0x05, 0x00, {0x00, 0x33, 0x00, 0xFF}},
    {"mode 2, colour 9 through bit mask 3Ch", 2, 0, 0, 0x00, 0x3C, 0x0F, 0x09, {0x3F, 0x03, 0x41, 0xFF}},
    {"mode 2, XOR", 2, 0, 0, 0x18, 0xFF, 0x0F, 0x03, {0xF0, 0xCC, 0x55, 0xFF}},
    {"mode 3, data F0h AND bit mask 3Ch selects set/reset 6", 3, 0x06, 0, 0x00, 0x3C, 0x0F, 0xF0, {0x0F, 0x33, 0x75, 0xCF}},
    {"mode 3, rotated data", 3, 0x0F, 0, 0x04, 0xFF, 0x0F, 0x0F, {0xFF, 0xF3, 0xF5, 0xFF}},
};

TEST(PlanarMemory, EachWriteModeAndBitMaskGivesThePlanesTheHardwareGives) {
    for (const WriteCase& c : kWriteCases) {
        testpc::Machine pc(Config(Adapter::VgaColour));
        VideoScript s = PlanesPrepared();
        s.Gc(kGraphicsMode, c.mode).Gc(kSetReset, c.setReset).Gc(kEnableSetReset, c.enable).Gc(kDataRotate, c.rotate);
        s.Gc(kBitMask, c.bitMask).Seq(kMapMask, c.mapMask).Poke(0xA000, 0, c.value);
        s.Gc(kGraphicsMode, 0).Gc(kBitMask, 0xFF);
        ReadPlanes(s, 0);
        auto answers = s.Run(pc);
        ASSERT_EQ(answers.size(), 8u + 1 + 4) << c.name;  // the mode set, the latch load, the planes
        for (int p = 0; p < 4; ++p) EXPECT_EQ(answers[size_t(9 + p)], c.planes[p]) << c.name << ", plane " << p;
    }
}

// Write mode 1 stores the latches a read loaded: a byte-for-byte copy of all
// four planes, on the EGA as on the VGA (whose planes are read back directly).
TEST(PlanarMemory, LatchesCopyAllFourPlanes) {
    for (Adapter adapter : {Adapter::VgaColour, Adapter::EgaColour}) {
        testpc::Machine pc(Config(adapter));
        VideoScript s;
        s.Int10(0x0010);
        for (int p = 0; p < 4; ++p) s.Seq(kMapMask, uint8_t(1 << p)).Fill(0xA000, 0, 80, kPlanes[p]);
        s.Seq(kMapMask, 0x0F).Gc(kGraphicsMode, 1).Copy(0xA000, 80 * 100, 0xA000, 0, 80);
        s.Run(pc);
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(pc.DisplayByte(80 * 100, p), kPlanes[p]) << testpc::AdapterName(adapter) << " plane " << p;
            EXPECT_EQ(pc.DisplayByte(80 * 100 + 79, p), kPlanes[p]) << testpc::AdapterName(adapter) << " plane " << p;
        }
        // Pixel colours across the copied line: bit 7 of each plane gives colour 8, bit 0 colour 15.
        testpc::IndexFrame f = pc.Frame();
        EXPECT_EQ(f.At(0, 100), 0x8);
        EXPECT_EQ(f.At(7, 100), 0xF);
        EXPECT_EQ(f.At(639, 100), 0xF);
        EXPECT_EQ(f.At(0, 99), 0);
    }
}

TEST(PlanarMemory, ReadModesAnswerPlaneOrColourCompare) {
    // The colours of offset 0's eight pixels, left to right: 8 C A E 9 D B F.
    struct Case {
        uint8_t graphicsMode, readMap, compare, dontCare, expected;
    } const cases[] = {
        {0x00, 2, 0, 0x0F, 0x55},     // read map select
        {0x00, 3, 0, 0x0F, 0xFF},
        {0x08, 0, 0x0A, 0x0F, 0x20},  // only pixel 2 is colour A
        {0x08, 0, 0x00, 0x01, 0xF0},  // plane 0 alone: its zero bits
        {0x08, 0, 0x0F, 0x00, 0xFF},  // nothing cared about: every pixel matches
    };
    for (const Case& c : cases) {
        testpc::Machine pc(Config(Adapter::VgaColour));
        VideoScript s = PlanesPrepared();
        s.Gc(kGraphicsMode, c.graphicsMode).Gc(kReadMap, c.readMap).Gc(kColourCompare, c.compare);
        s.Gc(kDontCare, c.dontCare).Peek(0xA000, 0);
        auto answers = s.Run(pc);
        EXPECT_EQ(answers.at(9), c.expected) << "mode " << int(c.graphicsMode) << " compare " << int(c.compare);
    }
}

TEST(ChainFour, Mode13hBytesArePixelsInTheLinearView) {
    testpc::Machine pc(Config(Adapter::VgaColour));
    VideoScript s;
    s.Int10(0x0013).Put(0xA000, 320 * 7 + 4, {0x11, 0x22, 0x33, 0x44, 0x55}).Peek(0xA000, 320 * 7 + 6);
    auto answers = s.Run(pc);
    EXPECT_EQ(answers.at(8), 0x33) << "read back";
    testpc::IndexFrame f = pc.Frame();
    ASSERT_EQ(f.width, 320);
    ASSERT_EQ(f.height, 200);
    EXPECT_EQ(f.At(3, 7), 0);
    EXPECT_EQ(f.At(4, 7), 0x11);
    EXPECT_EQ(f.At(8, 7), 0x55);
    // Byte n lies in plane n % 4.
    EXPECT_EQ(pc.DisplayByte((320 * 7 + 5) / 4, 1), 0x22);
}

// The bank register of each chip, as its own programs set it.
using BankSelect = void (*)(VideoScript&, int bank);
void Et4000Bank(VideoScript& s, int b) { s.Out(0x3CD, uint8_t(b << 4 | b)); }
void Et3000Bank(VideoScript& s, int b) { s.Out(0x3CD, uint8_t(0x40 | b << 3 | b)); }
void ParadiseBank(VideoScript& s, int b) { s.Gc(0x0F, 0x05).Gc(0x09, uint8_t(b * 16)); }
void Video7Bank(VideoScript& s, int b) {
    s.Seq(0x06, 0xEA).Seq(0xF9, uint8_t(b & 1));
    uint8_t misc = (b & 2) ? 0xE3 : 0xC3;  // bit 5 is bank bit 1
    s.Out(0x3C2, misc).Seq(0xF6, uint8_t((b >> 2) * 5));
}

struct BankCase {
    const char* name;
    Adapter adapter;
    testpc::TsengChip chip;
    uint8_t mode;  // Video7: through AX=6F05h
    int width;
    int bank;
    BankSelect select;
};
const BankCase kBankCases[] = {
    {"ET4000 640x480", Adapter::Tseng, testpc::TsengChip::Et4000, 0x2E, 640, 1, Et4000Bank},
    {"ET4000 640x350", Adapter::Tseng, testpc::TsengChip::Et4000, 0x2D, 640, 3, Et4000Bank},
    {"ET4000 800x600", Adapter::Tseng, testpc::TsengChip::Et4000, 0x30, 800, 7, Et4000Bank},
    {"ET3000 800x600", Adapter::Tseng, testpc::TsengChip::Et3000, 0x30, 800, 5, Et3000Bank},
    {"Paradise 640x400", Adapter::Paradise, testpc::TsengChip::Et4000, 0x5E, 640, 3, ParadiseBank},
    {"Paradise 640x480", Adapter::Paradise, testpc::TsengChip::Et4000, 0x5F, 640, 4, ParadiseBank},
    {"Video7 640x480", Adapter::Video7, testpc::TsengChip::Et4000, 0x67, 640, 3, Video7Bank},
    {"Video7 800x600", Adapter::Video7, testpc::TsengChip::Et4000, 0x69, 800, 6, Video7Bank},
};

// The line that crosses into the bank: its left part from the end of the
// bank before, its right part from the start of the bank.
TEST(SuperVgaBanks, ALineCrossingABankBoundaryContinuesInTheNextBank) {
    for (const BankCase& c : kBankCases) {
        testpc::Machine pc(Config(c.adapter, c.chip));
        const uint32_t start = uint32_t(c.bank) * 0x10000;
        const int row = int(start / uint32_t(c.width)), x0 = int(start % uint32_t(c.width));
        VideoScript s;
        if (c.adapter == Adapter::Video7) s.Int10(0x6F05, c.mode);
        else s.Int10(c.mode);
        c.select(s, c.bank - 1);
        s.Fill(0xA000, uint16_t(0x10000 - x0), uint16_t(x0), 1);
        c.select(s, c.bank);
        s.Fill(0xA000, 0, uint16_t(c.width - x0), 2);
        s.Run(pc);
        ASSERT_EQ(pc.VideoMode(), c.mode) << c.name;
        testpc::IndexFrame f = pc.Frame();
        ASSERT_EQ(f.width, c.width) << c.name;
        EXPECT_EQ(f.At(0, row), 1) << c.name;
        EXPECT_EQ(f.At(x0 - 1, row), 1) << c.name;
        EXPECT_EQ(f.At(x0, row), 2) << c.name;
        EXPECT_EQ(f.At(c.width - 1, row), 2) << c.name;
        size_t lit = 0;
        for (uint8_t v : f.pixels) lit += v != 0;
        EXPECT_EQ(lit, size_t(c.width)) << c.name << ": one line and nothing else";
    }
}

TEST(SuperVgaBanks, TsengReadAndWriteBanksAndTheReadBackOfA5h) {
    struct Case {
        testpc::TsengChip chip;
        uint8_t readBack;
        uint8_t banks;  // write bank 1, read bank 0
    } const cases[] = {{testpc::TsengChip::Et4000, 0xA5, 0x01}, {testpc::TsengChip::Et3000, 0x25, 0x41}};
    for (const Case& c : cases) {
        testpc::Machine pc(Config(Adapter::Tseng, c.chip));
        VideoScript s;
        s.Int10(0x002E).Out(0x3CD, 0xA5).In(0x3CD);
        s.Out(0x3CD, 0x00).Poke(0xA000, 0, 0x77);                 // bank 0
        s.Out(0x3CD, c.banks).Poke(0xA000, 0, 0x99).Peek(0xA000, 0);  // written to 1, read from 0
        auto answers = s.Run(pc);
        EXPECT_EQ(answers.at(8), c.readBack);
        EXPECT_EQ(answers.at(9), 0x77) << "the read bank is still 0";
        EXPECT_EQ(pc.DisplayByte(0x10000), 0x99);
    }
}

// PR0A takes nothing while PR5 is locked, and every mode set locks it again.
TEST(SuperVgaBanks, ParadiseBankRegisterWorksOnlyWhileUnlocked) {
    testpc::Machine pc(Config(Adapter::Paradise));
    VideoScript s;
    s.Int10(0x005F).Gc(0x09, 0x10).Poke(0xA000, 0, 0x11);                   // locked: bank 0
    s.Gc(0x0F, 0x05).Gc(0x09, 0x10).Poke(0xA000, 0, 0x22);                  // unlocked: bank 1
    s.Int10(0x00DF).Gc(0x09, 0x20).Poke(0xA000, 1, 0x33);                   // mode set (memory kept) locks: bank 0
    s.Gc(0x0F, 0x05).Gc(0x09, 0x01).Poke(0xA000, 0, 0x44).Out(0x3CE, 0x09).In(0x3CF);  // 4 KiB steps
    auto answers = s.Run(pc);
    EXPECT_EQ(pc.DisplayByte(0), 0x11);
    EXPECT_EQ(pc.DisplayByte(1), 0x33);
    EXPECT_EQ(pc.DisplayByte(0x1000), 0x44);
    EXPECT_EQ(answers.at(16), 0x01);
    EXPECT_EQ(pc.DisplayByte(0x10000), 0x22);
}

TEST(SuperVgaBanks, Video7BankBitsNeedTheExtensionsEnabled) {
    testpc::Machine pc(Config(Adapter::Video7));
    VideoScript s;
    s.Int10(0x6F05, 0x0067).Seq(0xF9, 0x01).Poke(0xA000, 0, 0x11);  // extensions off: bank 0
    s.Out(0x3C2, 0xE3).In(0x3CC).Out(0x3C2, 0xC3);                   // bank bit 1 reads back at 3CCh
    s.Seq(0x06, 0xEA).Seq(0xF9, 0x01).Poke(0xA000, 0, 0x22);        // bank 1
    s.Out(0x3C4, 0x06).In(0x3C5).Seq(0x06, 0xAE).Out(0x3C4, 0x06).In(0x3C5);
    auto answers = s.Run(pc);
    EXPECT_EQ(pc.DisplayByte(0), 0x11);
    EXPECT_EQ(pc.DisplayByte(0x10000), 0x22);
    EXPECT_EQ(answers.at(8), 0xE3);
    EXPECT_EQ(answers.at(9), 1) << "enabled";
    EXPECT_EQ(answers.at(10), 0) << "disabled";
}

// Even lines from B800:0000, odd lines from B800:2000, on every adapter with the CGA modes.
TEST(CgaMemory, InterleavedLinesOnEveryAdapterWithTheCgaModes) {
    for (Adapter adapter : {Adapter::Cga, Adapter::EgaColour, Adapter::VgaColour, Adapter::McgaColour}) {
        testpc::Machine pc(Config(adapter));
        VideoScript s;
        s.Int10(0x0004).Poke(0xB800, 0x0000, 0x1B).Poke(0xB800, 0x2000, 0xE4).Poke(0xB800, 0x0050, 0xC0);
        s.Run(pc);
        testpc::IndexFrame f = pc.Frame();
        const char* name = testpc::AdapterName(adapter);
        ASSERT_EQ(f.width, 320) << name;
        ASSERT_EQ(f.height, 200) << name;
        EXPECT_EQ((std::vector<uint8_t>{f.At(0, 0), f.At(1, 0), f.At(2, 0), f.At(3, 0)}), (std::vector<uint8_t>{0, 1, 2, 3})) << name;
        EXPECT_EQ((std::vector<uint8_t>{f.At(0, 1), f.At(1, 1), f.At(2, 1), f.At(3, 1)}), (std::vector<uint8_t>{3, 2, 1, 0})) << name;
        EXPECT_EQ(f.At(0, 2), 3) << name;
        EXPECT_EQ(f.At(0, 3), 0) << name;
    }
}

TEST(CgaMemory, SixteenKilobytesSeenTwiceAndNothingAtB000) {
    testpc::Machine pc(Config(Adapter::Cga));
    VideoScript s;
    s.Poke(0xB800, 0x0010, 0x5A).Peek(0xBC00, 0x0010).Poke(0xB000, 0, 0x12).Peek(0xB000, 0);
    auto answers = s.Run(pc);
    EXPECT_EQ(answers.at(0), 0x5A);
    EXPECT_EQ(answers.at(1), 0xFF);
}

TEST(MonochromeMemory, NoRamAtB800OnAnMdaAndFourKilobytesSeenAgain) {
    testpc::Machine pc(Config(Adapter::Mda));
    VideoScript s;
    s.Poke(0xB800, 0, 0x41).Peek(0xB800, 0).Poke(0xB000, 0x0010, 0x42).Peek(0xB100, 0x0010);
    auto answers = s.Run(pc);
    EXPECT_EQ(answers.at(0), 0xFF) << "nothing answers at B800h";
    EXPECT_EQ(answers.at(1), 0x42);
}

// 3BFh allows graphics (bit 0) and page 1 at B800h (bit 1); 3B8h shows them.
TEST(HerculesMemory, FourBanksAndTwoPagesWhereTheSwitchAllowsThem) {
    testpc::Machine pc(Config(Adapter::Hercules));
    VideoScript s;
    s.Out(0x3B8, 0x0A).Poke(0xB800, 0, 0x80).Peek(0xB800, 0);  // no switch: text, nothing at B800h
    s.Out(0x3BF, 0x03).Out(0x3B8, 0x02).HerculesGraphicsCrtc().Out(0x3B8, 0x0A);
    s.Poke(0xB000, 0x0000, 0x80).Poke(0xB000, 0x2000, 0x40).Poke(0xB000, 0x4000, 0x20).Poke(0xB000, 0x6000, 0x10);
    s.Poke(0xB000, 0x005A, 0x01).Poke(0xB800, 0x0000, 0x5A).Peek(0xB800, 0);
    auto answers = s.Run(pc);
    EXPECT_EQ(answers.at(0), 0xFF);
    EXPECT_EQ(answers.at(1), 0x5A) << "page 1 written";
    ASSERT_TRUE(pc.GraphicsShown());
    testpc::IndexFrame f = pc.Frame();
    ASSERT_EQ(f.width, 720);
    ASSERT_EQ(f.height, 348);
    EXPECT_EQ(f.At(0, 0), 1);
    EXPECT_EQ(f.At(1, 1), 1);
    EXPECT_EQ(f.At(2, 2), 1);
    EXPECT_EQ(f.At(3, 3), 1);
    EXPECT_EQ(f.At(7, 4), 1) << "line 4 starts 90 bytes on";
    EXPECT_EQ(f.At(1, 0), 0);
    VideoScript page1;
    page1.Out(0x3B8, 0x8A);
    page1.Run(pc);
    EXPECT_EQ(pc.Frame().At(1, 0), 1) << "page 1 shows B800h";
    EXPECT_EQ(pc.ReadByte(0x40, 0x49), 7) << "the BIOS still thinks mode 7";

    testpc::Machine textOnly(Config(Adapter::Hercules));
    VideoScript noSwitch;
    noSwitch.Out(0x3B8, 0x0A);
    noSwitch.Run(textOnly);
    EXPECT_FALSE(textOnly.GraphicsShown()) << "3BFh does not allow graphics";

    testpc::Machine locked(Config(Adapter::Hercules));
    VideoScript t;
    t.Out(0x3BF, 0x01).HerculesGraphicsCrtc().Poke(0xB000, 0, 0xFF).Out(0x3B8, 0x8A).Poke(0xB800, 0, 0x12).Peek(0xB800, 0);
    EXPECT_EQ(t.Run(locked).at(0), 0xFF);
    EXPECT_TRUE(locked.GraphicsShown());
    EXPECT_EQ(locked.Frame().At(0, 0), 1) << "page 0 shows: the page bit was not allowed";

    // Graphics with the text mode's 6845 values: not a 720x348 picture.
    testpc::Machine untimed(Config(Adapter::Hercules));
    VideoScript u;
    u.Out(0x3BF, 0x01).Out(0x3B8, 0x0A);
    u.Run(untimed);
    testpc::IndexFrame wreck = untimed.Frame();
    EXPECT_TRUE(untimed.GraphicsShown());
    EXPECT_NE(wreck.width * 1000 + wreck.height, 720 * 1000 + 348);
}

// AH=05h in the EGA modes: page x page size into 0040:004E and the CRTC start.
TEST(DisplayPages, PageSelectMovesTheShownPageInTheEgaModes) {
    struct Case {
        Adapter adapter;
        uint8_t mode;
        uint8_t page;
        uint16_t start;
    } const cases[] = {
        {Adapter::EgaColour, 0x0D, 7, 0xE000}, {Adapter::EgaColour, 0x0E, 3, 0xC000},
        {Adapter::EgaColour, 0x10, 1, 0x8000}, {Adapter::VgaColour, 0x0D, 2, 0x4000},
        {Adapter::VgaColour, 0x10, 1, 0x8000}, {Adapter::EgaMono, 0x0F, 1, 0x8000},
    };
    for (const Case& c : cases) {
        testpc::Machine pc(Config(c.adapter));
        VideoScript s;
        s.Int10(c.mode).Poke(0xA000, c.start, 0x80).Int10(uint16_t(0x0500 | c.page));
        s.Run(pc);
        EXPECT_EQ(pc.ReadWord(0x40, 0x4E), c.start);
        EXPECT_EQ(pc.ReadByte(0x40, 0x62), c.page);
        testpc::IndexFrame f = pc.Frame();
        EXPECT_NE(f.At(0, 0), 0) << int(c.mode) << ": the page's first pixel shows";
        EXPECT_EQ(f.At(1, 0), 0);
    }
}

TEST(DisplayPages, CrtcStartAddressScrollsTheScreen) {
    testpc::Machine pc(Config(Adapter::VgaColour));
    VideoScript s;
    s.Int10(0x0012).Fill(0xA000, 80 * 10, 80, 0xFF).Crtc(0x0C, (80 * 5) >> 8).Crtc(0x0D, (80 * 5) & 0xFF);
    s.Run(pc);
    testpc::IndexFrame f = pc.Frame();
    EXPECT_EQ(f.At(0, 5), 15) << "line 10 of memory is line 5 of the screen";
    EXPECT_EQ(f.At(0, 10), 0);
}

}  // namespace

namespace {

std::vector<uint8_t> Guest(const char* name) {
    std::ifstream in(std::string(GUEST_DIR) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The benchmark's pictures, pixel for pixel: 480,000 bytes through the eight
// ET4000 banks, and 38,400 bytes into each of the four planes.
TEST(FullPictures, EightBanksAndFourPlanesArriveWhole) {
    testpc::Machine tseng(Config(Adapter::Tseng));
    tseng.Files().AddFile("\\DRAW.COM", Guest("draw256.COM"));
    tseng.RunProgram("DRAW.COM");
    testpc::IndexFrame f = tseng.Frame();
    ASSERT_EQ(f.pixels.size(), 800u * 600u);
    size_t wrong = 0;
    for (size_t n = 0; n < f.pixels.size(); ++n) wrong += f.pixels[n] != uint8_t(n);
    EXPECT_EQ(wrong, 0u);

    // The ET4000's bank value on an ET3000 is a different bank: the picture breaks.
    testpc::Machine et3000(Config(Adapter::Tseng, testpc::TsengChip::Et3000));
    et3000.Files().AddFile("\\DRAW.COM", Guest("draw256.COM"));
    et3000.RunProgram("DRAW.COM");
    testpc::IndexFrame g = et3000.Frame();
    wrong = 0;
    for (size_t n = 0; n < g.pixels.size(); ++n) wrong += g.pixels[n] != uint8_t(n);
    EXPECT_GT(wrong, 100000u);

    testpc::Machine vga(Config(Adapter::VgaColour));
    vga.Files().AddFile("\\DRAW.COM", Guest("draw16.COM"));
    vga.RunProgram("DRAW.COM");
    testpc::IndexFrame p = vga.Frame();
    ASSERT_EQ(p.width, 640);
    wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const int k = y * 80 + x / 8;
            uint8_t colour = 0;
            for (int plane = 0; plane < 4; ++plane)
                colour = uint8_t(colour | ((((k + plane) & 0xFF) >> (7 - x % 8)) & 1) << plane);
            wrong += p.At(x, y) != colour;
        }
    EXPECT_EQ(wrong, 0u);
}

}  // namespace
