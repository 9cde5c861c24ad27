// The video BIOS in graphics: which modes each adapter's BIOS sets, what a
// mode set leaves in the data area and in memory, the Video7 and Paradise
// BIOS extensions, and characters drawn in graphics modes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "testpc/machine.h"
#include "video_script.h"

namespace {

using testpc::Adapter;
using video_script::VideoScript;
using video_script::Word;

// The rest of the configuration stays at its defaults, so two machines made here for the same
// adapter differ at most in the name flag.
testpc::Machine Make(Adapter adapter, bool paradiseName = true) {
    testpc::MachineConfig cfg;
    cfg.adapter = adapter;
    cfg.paradiseName = paradiseName;
    return testpc::Machine(cfg);
}

// Both ends belong to the set: Range(0x0D, 0x13) holds seven modes. A from above to gives an empty
// set.
std::set<int> Range(int from, int to) {
    std::set<int> s;
    for (int m = from; m <= to; ++m) s.insert(m);
    return s;
}
// a is a copy, so the caller's set stays as it was and vga can serve several rows of the table
// below; a mode in both sets is held once.
std::set<int> Join(std::set<int> a, const std::set<int>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// AH=00h with every mode number 00h-7Fh; AH=0Fh tells whether it was set.
TEST(ModeSet, EachBiosSetsExactlyItsOwnModes) {
    // The gap 08h-0Ch is in no adapter's set, so those numbers must be refused everywhere.
    const std::set<int> vga = Join(Range(0, 7), Range(0x0D, 0x13));
    struct Case {
        Adapter adapter;
        std::set<int> modes;
    } const cases[] = {
        {Adapter::Mda, {7}},
        {Adapter::Hercules, {7}},
        {Adapter::Cga, Range(0, 6)},
        {Adapter::EgaColour, Join(Range(0, 6), Range(0x0D, 0x10))},
        {Adapter::EgaMono, {7, 0x0F}},
        {Adapter::VgaColour, vga},
        {Adapter::VgaMono, vga},
        {Adapter::McgaColour, Join(Range(0, 6), {0x11, 0x13})},
        {Adapter::Tseng, Join(vga, {0x29, 0x2D, 0x2E, 0x30})},
        {Adapter::Paradise, Join(vga, {0x58, 0x59, 0x5E, 0x5F})},
        {Adapter::Video7, vga},  // its own modes only through AX=6F05h
    };
    for (const Case& c : cases) {
        testpc::Machine pc = Make(c.adapter);
        VideoScript s;
        // Two calls for each mode. A call adds eight bytes to the answers, AX first and BX from
        // byte 2, so mode m owns the sixteen bytes from m * 16.
        for (int m = 0; m < 0x80; ++m) s.Int10(uint16_t(m)).Int10(0x0F00);
        auto answers = s.Run(pc);
        // The starting value counts for modes refused before the first accepted one: an MDA must
        // still report 7 after 00h-06h.
        int current = c.adapter == Adapter::VgaMono || c.adapter == Adapter::EgaMono || c.adapter == Adapter::Mda ||
                              c.adapter == Adapter::Hercules
                          ? 7
                          : 3;  // the power-on mode
        for (int m = 0; m < 0x80; ++m) {
            if (c.modes.count(m)) current = m;
            // Byte 8 of a pair is AL of the AH=0Fh call; for mode 05h that is byte 88. current
            // moves only for a listed mode, so a refused one must report the last mode set: a CGA
            // answers 6 for 07h through 7Fh.
            EXPECT_EQ(answers.at(size_t(m) * 16 + 8), current)
                << testpc::AdapterName(c.adapter) << " after AH=00h AL=" << std::hex << m;
        }
    }
}

// A mode the BIOS lacks changes nothing: not the data area, not the picture.
TEST(ModeSet, AModeTheAdapterLacksLeavesEverythingAsItWas) {
    struct Case {
        Adapter adapter;
        uint8_t shown, lacking;
    } const cases[] = {
        {Adapter::VgaColour, 0x12, 0x2E}, {Adapter::VgaColour, 0x13, 0x5F}, {Adapter::Tseng, 0x13, 0x5E},
        {Adapter::Paradise, 0x12, 0x30},  {Adapter::Video7, 0x12, 0x1A},    {Adapter::Video7, 0x12, 0x66},
        {Adapter::EgaColour, 0x10, 0x12}, {Adapter::EgaColour, 0x0E, 0x13}, {Adapter::Cga, 0x04, 0x0D},
        {Adapter::McgaColour, 0x13, 0x12}, {Adapter::Mda, 0x07, 0x03},     {Adapter::Hercules, 0x07, 0x06},
    };
    for (const Case& c : cases) {
        testpc::Machine pc = Make(c.adapter);
        VideoScript draw;
        draw.Int10(c.shown);
        // AL is the colour, CX the column and DX the row: in a graphics mode this is a diagonal of
        // sixteen pixels, which a stray clear would destroy.
        for (int i = 0; i < 16; ++i) draw.Int10(uint16_t(0x0C00 | i), 0, uint16_t(i), uint16_t(i));
        // Teletype output moves the cursor on, so a refused mode that still reset the cursor would
        // show up in the data area.
        draw.Int10(0x0E41).Int10(0x0E42);
        draw.Run(pc);
        // The video fields of the data area (the timer count between them runs on).
        auto videoData = [&] {
            // 449h-466h runs from the mode number through the cursor positions to the colour
            // select byte; 484h-489h begins with the rows and the cell height.
            auto low = pc.ReadBytes(0x449, 0x1E), high = pc.ReadBytes(0x484, 0x06);
            low.insert(low.end(), high.begin(), high.end());
            return low;
        };
        // Both snapshots are taken after the drawing and before the lacking mode is asked for. The
        // machine keeps its state from one script to the next.
        const auto data = videoData();
        const auto before = pc.Render();
        VideoScript set;
        // The mode is asked for plainly and with bit 7 set, 2Eh and then AEh, so the refusal has
        // to hold for both forms of the call.
        set.Int10(c.lacking).Int10(uint16_t(0x80 | c.lacking));
        set.Run(pc);
        const std::string name = std::string(testpc::AdapterName(c.adapter)) + " mode " + std::to_string(c.lacking);
        EXPECT_EQ(videoData(), data) << name;
        const auto after = pc.Render();
        EXPECT_EQ(after.width, before.width) << name;
        EXPECT_TRUE(after.rgb == before.rgb) << name;
    }
}

// Memory is cleared unless AL bit 7 is set; AH=0Fh and 0040:0087 report the bit.
TEST(ModeSet, ClearsVideoMemoryUnlessBit7) {
    struct Case {
        Adapter adapter;
        uint8_t mode;
    } const cases[] = {{Adapter::VgaColour, 0x12}, {Adapter::VgaColour, 0x13}, {Adapter::VgaColour, 0x04},
                       {Adapter::Tseng, 0x2E},     {Adapter::EgaColour, 0x0D}, {Adapter::Paradise, 0x5E}};
    for (const Case& c : cases) {
        testpc::Machine pc = Make(c.adapter);
        VideoScript s;
        // Calls 0 to 4: set the mode, write colour 5 at column 3, row 2, set the mode again with
        // bit 7, read the pixel, ask for the mode. The AL of a call is at its number times 8.
        s.Int10(c.mode).Int10(0x0C05, 0, 3, 2).Int10(uint16_t(0x80 | c.mode)).Int10(0x0D00, 0, 3, 2).Int10(0x0F00);
        // Calls 5 to 7 do the same without bit 7. They rely on the pixel that survived call 2: had
        // it been lost already, reading 0 here would not show that this mode set clears.
        s.Int10(c.mode).Int10(0x0D00, 0, 3, 2).Int10(0x0F00);
        auto answers = s.Run(pc);
        const std::string name = std::string(testpc::AdapterName(c.adapter)) + " mode " + std::to_string(c.mode);
        // Mode 04h has two bits per pixel, so colour 5 (101b) is stored as 5 & 3 = 1.
        const uint8_t colour = c.mode == 0x04 ? 1 : 5;
        EXPECT_EQ(answers.at(3 * 8), colour) << name << ": kept";
        EXPECT_EQ(answers.at(4 * 8), 0x80 | c.mode) << name;
        EXPECT_EQ(answers.at(6 * 8), 0) << name << ": cleared";
        EXPECT_EQ(answers.at(7 * 8), c.mode) << name;
    }
}

// Every byte of the adapter's text memory is a blank with attribute 07h after a mode set.
TEST(ModeSet, ClearsAllOfTheAdaptersTextMemory) {
    struct Case {
        Adapter adapter;
        uint8_t mode;
        uint16_t segment, bytes;
    } const cases[] = {
        {Adapter::VgaColour, 3, 0xB800, 0x8000}, {Adapter::VgaColour, 7, 0xB000, 0x8000},
        {Adapter::EgaColour, 3, 0xB800, 0x8000}, {Adapter::Cga, 3, 0xB800, 0x4000},
        {Adapter::Mda, 7, 0xB000, 0x1000},       {Adapter::Hercules, 7, 0xB000, 0x1000},
        {Adapter::McgaColour, 3, 0xB800, 0x8000},
    };
    for (const Case& c : cases) {
        testpc::Machine pc = Make(c.adapter);
        VideoScript s;
        // The first mode set brings up the mode whose memory is filled. AAh is neither 20h nor
        // 07h, so a byte that the second mode set misses is counted below, be it a character or an
        // attribute.
        s.Int10(c.mode).Fill(c.segment, 0, c.bytes, 0xAA).Int10(c.mode);
        s.Run(pc);
        auto memory = pc.ReadBytes(testpc::Machine::Linear(c.segment, 0), c.bytes);
        size_t wrong = 0;
        // Even offsets hold the character and odd ones the attribute. Counting gives one failure
        // for an adapter instead of up to 32,768.
        for (size_t i = 0; i < memory.size(); ++i) wrong += memory[i] != (i % 2 ? 0x07 : 0x20);
        EXPECT_EQ(wrong, 0u) << testpc::AdapterName(c.adapter) << " mode " << int(c.mode);
    }
}

// What the BIOS keeps in its data area for each mode (values of the IBM BIOSes).
TEST(ModeSet, DataAreaAfterEachMode) {
    // columns is in characters even for graphics modes: 800 / 8 = 100 for mode 30h. rows is the
    // number of the last row, not a count: 480 lines in cells of 16 make 30 rows, so mode 12h
    // expects 29. The CGA keeps neither rows nor cell height, hence the zeros.
    struct Case {
        Adapter adapter;
        uint8_t mode;
        uint16_t columns, pageSize, crtc;
        uint8_t modeControl, colourSelect, rows, cell;
    } const cases[] = {
        // adapter              mode  4Ah  4Ch     63h    65h   66h   84h  85h
        {Adapter::VgaColour, 0x03, 80, 0x1000, 0x3D4, 0x29, 0x30, 24, 16},
        {Adapter::VgaColour, 0x04, 40, 0x4000, 0x3D4, 0x2A, 0x30, 24, 8},
        {Adapter::VgaColour, 0x06, 80, 0x4000, 0x3D4, 0x1E, 0x3F, 24, 8},
        {Adapter::VgaColour, 0x0D, 40, 0x2000, 0x3D4, 0x29, 0x30, 24, 8},
        {Adapter::VgaColour, 0x0F, 80, 0x8000, 0x3B4, 0x29, 0x30, 24, 14},
        {Adapter::VgaColour, 0x12, 80, 0xA000, 0x3D4, 0x29, 0x30, 29, 16},
        {Adapter::VgaColour, 0x13, 40, 0x2000, 0x3D4, 0x29, 0x30, 24, 8},
        {Adapter::EgaColour, 0x03, 80, 0x1000, 0x3D4, 0x29, 0x30, 24, 14},
        {Adapter::EgaColour, 0x10, 80, 0x8000, 0x3D4, 0x29, 0x30, 24, 14},
        {Adapter::Cga, 0x06, 80, 0x4000, 0x3D4, 0x1E, 0x3F, 0, 0},
        {Adapter::Cga, 0x01, 40, 0x0800, 0x3D4, 0x28, 0x30, 0, 0},
        {Adapter::Tseng, 0x2D, 80, 0x0000, 0x3D4, 0x29, 0x30, 20, 16},
        {Adapter::Tseng, 0x30, 100, 0x0000, 0x3D4, 0x29, 0x30, 36, 16},
        {Adapter::Paradise, 0x58, 100, 0xA000, 0x3D4, 0x29, 0x30, 36, 16},
        {Adapter::Paradise, 0x5E, 80, 0x0000, 0x3D4, 0x29, 0x30, 24, 16},
    };
    for (const Case& c : cases) {
        testpc::Machine pc = Make(c.adapter);
        VideoScript s;
        // Page 2 is selected first so that the page offset at 4Eh and the page number at 62h have
        // to be reset by the mode set; on a fresh machine the checks for 0 would prove little.
        s.Int10(0x0502).Int10(c.mode).Int10(0x0F00);
        auto answers = s.Run(pc);
        const std::string name = std::string(testpc::AdapterName(c.adapter)) + " mode " + std::to_string(c.mode);
        EXPECT_EQ(pc.ReadByte(0x40, 0x49), c.mode) << name;
        EXPECT_EQ(pc.ReadWord(0x40, 0x4A), c.columns) << name;
        EXPECT_EQ(pc.ReadWord(0x40, 0x4C), c.pageSize) << name;
        EXPECT_EQ(pc.ReadWord(0x40, 0x4E), 0) << name;
        EXPECT_EQ(pc.ReadByte(0x40, 0x62), 0) << name;
        EXPECT_EQ(pc.ReadWord(0x40, 0x63), c.crtc) << name;
        EXPECT_EQ(pc.ReadByte(0x40, 0x65), c.modeControl) << name;
        EXPECT_EQ(pc.ReadByte(0x40, 0x66), c.colourSelect) << name;
        EXPECT_EQ(pc.ReadByte(0x40, 0x84), c.rows) << name;
        EXPECT_EQ(pc.ReadByte(0x40, 0x85), c.cell) << name;
        // AX of the third call, at byte 2 * 8, has the columns in AH and the mode in AL: 5003h for
        // mode 03h on the VGA. BX follows two bytes on, with the page in BH.
        EXPECT_EQ(Word(answers, 16), c.columns << 8 | c.mode) << name << ": AH=0Fh";
        EXPECT_EQ(Word(answers, 18) >> 8, 0) << name << ": AH=0Fh page";
    }
}

TEST(Video7Bios, ItsModesOnlyThroughItsOwnCalls) {
    testpc::Machine pc = Make(Adapter::Video7);
    VideoScript s;
    for (uint16_t m : {0x16, 0x1A, 0x1B, 0x1D, 0x66}) s.Int10(m);
    s.Int10(0x0F00);                                           // still mode 3
    // AX=6F05h takes the mode in BL, and AX=6F04h answers with it in AL. These are calls 6 to 8;
    // the offsets checked below depend on the order of the calls.
    s.Int10(0x6F05, 0x0066).Int10(0x6F04).Int10(0x0F00);       // 640x400x256
    s.Int10(0x6F05, 0x0012).Int10(0x6F04);                     // a standard mode through 6F05h
    s.Int10(0x6F05, 0x0069).Int10(0x6F04).Int10(0x0F00);
    // No query follows these two calls, so it is pc.VideoMode() and the 800x600 frame that show
    // mode 69h was left alone.
    s.Int10(0x6F05, 0x002E).Int10(0x6F05, 0x001A);            // a Tseng mode, a table number: ignored
    auto answers = s.Run(pc);
    EXPECT_EQ(Word(answers, 5 * 8) & 0xFF, 0x03);
    EXPECT_EQ(Word(answers, 7 * 8) & 0xFF, 0x66) << "AX=6F04h";
    // AH holds the columns: 50h is 640 / 8 = 80 here, and 64h is 800 / 8 = 100 for mode 69h below.
    EXPECT_EQ(Word(answers, 8 * 8), 0x5066) << "AH=0Fh";
    EXPECT_EQ(Word(answers, 10 * 8) & 0xFF, 0x12);
    EXPECT_EQ(Word(answers, 12 * 8) & 0xFF, 0x69);
    EXPECT_EQ(Word(answers, 13 * 8), 0x6469);
    EXPECT_EQ(pc.VideoMode(), 0x69);
    testpc::IndexFrame f = pc.Frame();
    EXPECT_EQ(f.width, 800);
    EXPECT_EQ(f.height, 600);

    // The call is the Video7 BIOS's: others leave the mode.
    for (Adapter other : {Adapter::VgaColour, Adapter::Tseng, Adapter::Paradise}) {
        testpc::Machine vga = Make(other);
        VideoScript t;
        // These machines start in mode 3, so finding mode 3 afterwards means AX=6F05h did nothing.
        // The second call goes in with BX=1234h, and its BX is at byte 8 + 2 of the answers.
        t.Int10(0x6F05, 0x0066).Int10(0x6F00, 0x1234);
        auto a = t.Run(vga);
        EXPECT_EQ(vga.VideoMode(), 3) << testpc::AdapterName(other);
        EXPECT_EQ(Word(a, 8 + 2), 0x1234) << testpc::AdapterName(other) << ": BX as it was";
    }
}

// "VGA=" at C000:007Dh always; the word PARADISE as configured.
TEST(ParadiseBios, SignatureAndTheConfigurableName) {
    // The string is built from a pair of iterators and so keeps zero bytes, which lets find search
    // the whole 500 bytes. A name further into the ROM would not be noticed.
    auto rom = [](testpc::Machine& pc) {
        auto bytes = pc.ReadBytes(0xC0000, 500);
        return std::string(bytes.begin(), bytes.end());
    };
    testpc::Machine named = Make(Adapter::Paradise, true), plain = Make(Adapter::Paradise, false);
    testpc::Machine vga = Make(Adapter::VgaColour);
    EXPECT_EQ(rom(named).substr(0x7D, 4), "VGA=");
    EXPECT_EQ(rom(plain).substr(0x7D, 4), "VGA=");
    EXPECT_NE(rom(named).find("PARADISE"), std::string::npos);
    EXPECT_EQ(rom(plain).find("PARADISE"), std::string::npos);
    // The plain VGA is the counter-check: neither mark may come from something the adapters'
    // BIOSes share.
    EXPECT_NE(rom(vga).substr(0x7D, 4), "VGA=");
    EXPECT_EQ(rom(vga).find("PARADISE"), std::string::npos);
}

// Characters in graphics modes are pixels in the colour given, and read back.
TEST(GraphicsText, TeletypeWriteReadAndScrollDrawPixels) {
    struct Case {
        Adapter adapter;
        uint8_t mode, colour;
        int cell;
    } const cases[] = {{Adapter::VgaColour, 0x12, 14, 16}, {Adapter::VgaColour, 0x13, 40, 8},
                       {Adapter::Cga, 0x04, 3, 8},         {Adapter::EgaColour, 0x10, 9, 14},
                       {Adapter::Tseng, 0x30, 200, 16}};
    for (const Case& c : cases) {
        testpc::Machine pc = Make(c.adapter);
        VideoScript s;
        // DH is the row and DL the column, so 0100h is row 1, column 0.
        s.Int10(c.mode).Int10(0x0200, 0, 0, 0x0100);                      // cursor to row 1
        // Teletype moves the cursor past the 'A', so it is put back before AH=08h, which reads at
        // the cursor. That read is call 4.
        s.Int10(0x0E41, c.colour).Int10(0x0200, 0, 0, 0x0100).Int10(0x0800);  // 'A', read it back
        // AH=06h moves the window from row 0, column 0 to row 4, column 4 up by one and fills with
        // 0. The 'A' lands in row 0, and reading it there is call 7.
        s.Int10(0x0601, 0, 0, 0x0404).Int10(0x0200, 0, 0, 0x0000).Int10(0x0800);  // scroll up one row
        auto answers = s.Run(pc);
        const std::string name = std::string(testpc::AdapterName(c.adapter)) + " mode " + std::to_string(c.mode);
        EXPECT_EQ(answers.at(4 * 8), 'A') << name << ": AH=08h at row 1";
        EXPECT_EQ(answers.at(7 * 8), 'A') << name << ": AH=08h at row 0 after the scroll";
        testpc::IndexFrame f = pc.Frame();
        int lit = 0, other = 0;
        // The area is column 0 of the top two text rows. With cells of 14 lines, y 0-13 holds the
        // 'A' and y 14-27 must be empty.
        for (int y = 0; y < 2 * c.cell; ++y)
            for (int x = 0; x < 8; ++x) {
                uint8_t v = f.At(x, y);
                lit += v == c.colour;
                // A pixel may be the given colour or 0; a third value would mean the glyph was
                // drawn with the wrong colour bits.
                other += v != c.colour && v != 0;
                if (y >= c.cell) EXPECT_EQ(v, 0) << name << ": row 1 was scrolled away";
            }
        EXPECT_GT(lit, 10) << name;
        EXPECT_EQ(other, 0) << name;
    }
}

}  // namespace
