// Display adapters as programs probe them, text services, and the rendered screen.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "probe.h"
#include "testpc/fixture.h"

namespace {

using testpc::Adapter;

// Each adapter gets a fresh machine and is asked the questions by which programs tell the cards
// apart. All cases set egaSwitches to 0Bh, and both EGA cases expect it back in CL; the colour VGA
// cases expect 09h all the same.
TEST(AdapterProbe, EachAdapterAnswersAsItsBiosDoes) {
    struct Case {
        Adapter adapter;
        uint16_t crtc;        // 0040:0063 after power-on
        int activeDisplay;    // INT 10h 1A00h BL, -1: not supported (AL stays 00h)
        int egaBh;            // INT 10h 12h/10h BH, -1: no answer (BL stays 10h)
        uint8_t egaCl;
        bool video7, paradise;
    };
    const Case cases[] = {
        {Adapter::Mda, 0x3B4, -1, -1, 0, false, false},
        {Adapter::Hercules, 0x3B4, -1, -1, 0, false, false},
        {Adapter::Cga, 0x3D4, -1, -1, 0, false, false},
        {Adapter::EgaMono, 0x3B4, -1, 1, 0x0B, false, false},
        {Adapter::EgaColour, 0x3D4, -1, 0, 0x0B, false, false},
        {Adapter::VgaColour, 0x3D4, 8, 0, 0x09, false, false},
        {Adapter::VgaMono, 0x3B4, 7, 1, 0x0B, false, false},
        {Adapter::McgaColour, 0x3D4, 0x0C, -1, 0, false, false},
        {Adapter::McgaMono, 0x3D4, 0x0B, -1, 0, false, false},
        {Adapter::Tseng, 0x3D4, 8, 0, 0x09, false, false},
        {Adapter::Paradise, 0x3D4, 8, 0, 0x09, false, true},
        {Adapter::Video7, 0x3D4, 8, 0, 0x09, true, false},
    };
    for (const Case& c : cases) {
        testpc::MachineConfig cfg;
        cfg.adapter = c.adapter;
        cfg.egaSwitches = 0x0B;
        testpc::Machine pc(cfg);
        const char* name = testpc::AdapterName(c.adapter);
        EXPECT_EQ(pc.ReadWord(0x40, 0x63), c.crtc) << name;
        auto dcc = probe::Call(pc, 0x10, 0x1A00);
        if (c.activeDisplay < 0) {
            EXPECT_EQ(dcc.ax & 0xFF, 0x00) << name;
        } else {
            EXPECT_EQ(dcc.ax & 0xFF, 0x1A) << name;
            EXPECT_EQ(dcc.bx & 0xFF, c.activeDisplay) << name;
        }
        // BL carries the subfunction 10h in and a memory size from 0 to 3 out, so a BL still at
        // 10h shows that no EGA BIOS took the call.
        auto ega = probe::Call(pc, 0x10, 0x1200, 0x0010);
        if (c.egaBh < 0) {
            EXPECT_EQ(ega.bx & 0xFF, 0x10) << name;
        } else {
            EXPECT_EQ(ega.bx >> 8, c.egaBh) << name;
            EXPECT_EQ(ega.cx & 0xFF, c.egaCl) << name;
        }
        // Comparing two truth values checks both directions: the Video7 must answer 5637h and the
        // other adapters must not. BX goes in as 1111h, so an ignored call cannot match by chance.
        auto v7 = probe::Call(pc, 0x10, 0x6F00, 0x1111);
        EXPECT_EQ(v7.bx == 0x5637, c.video7) << name;
        // ReadBytes takes a linear address, here segment C000h. The string is built from iterators
        // because a zero byte in the ROM would end a C string before the name is reached.
        auto rom = pc.ReadBytes(0xC0000, 500);
        std::string text(rom.begin(), rom.end());
        EXPECT_EQ(text.find("PARADISE") != std::string::npos, c.paradise) << name;
    }
}

// A VGA with a monochrome display can run a colour mode: colour controller, display 7.
TEST(AdapterProbe, VgaWithMonochromeDisplayInAColourMode) {
    testpc::MachineConfig cfg;
    cfg.adapter = Adapter::VgaMono;
    testpc::Machine pc(cfg);
    // Power-on leaves this machine in mode 7 with the controller at 3B4h. The mode set below moves
    // the port and turns BH from 1 to 0, while the display code stays 7, so only that code still
    // tells of the monochrome screen.
    EXPECT_EQ(pc.VideoMode(), 7);
    probe::Call(pc, 0x10, 0x0003);
    EXPECT_EQ(pc.ReadWord(0x40, 0x63), 0x3D4);
    EXPECT_EQ(probe::Call(pc, 0x10, 0x1A00).bx & 0xFF, 7);
    EXPECT_EQ(probe::Call(pc, 0x10, 0x1200, 0x0010).bx >> 8, 0) << "colour mode in effect";
}

// The status port's bit 7 moves on a Hercules card and stands still on an MDA.
TEST(AdapterProbe, HerculesStatusBitFollowsVerticalSync) {
    // mov dx,3BAh; in al,dx; mov bl,al; mov cx,8000h; l: in al,dx; xor al,bl; test al,80h;
    // jnz changed; loop l; mov al,0; jmp end; changed: mov al,1; end: mov ah,4Ch; int 21h
    const std::vector<uint8_t> code = {0xBA, 0xBA, 0x03, 0xEC, 0x88, 0xC3, 0xB9, 0x00, 0x80, 0xEC, 0x30, 0xD8,
                                       0xA8, 0x80, 0x75, 0x06, 0xE2, 0xF7, 0xB0, 0x00, 0xEB, 0x02, 0xB0, 0x01,
                                       0xB4, 0x4C, 0xCD, 0x21};
    // The program ends with 1 at the first reading whose bit 7 differs from the one kept in BL,
    // and with 0 after 8000h equal readings. Its jumps are relative (06h, F7h, 02h), so adding or
    // removing an instruction means working them out again.
    for (auto [adapter, changes] : {std::pair{Adapter::Hercules, 1}, std::pair{Adapter::Mda, 0}}) {
        testpc::MachineConfig cfg;
        cfg.adapter = adapter;
        testpc::Machine pc(cfg);
        pc.Files().AddFile("\\SYNC.COM", code);
        EXPECT_EQ(pc.RunProgram("SYNC.COM").returnCode, changes) << testpc::AdapterName(adapter);
    }
}

class TextServiceTest : public testpc::TestPc {};

// The 1xh loads reprogram the rows as the IBM BIOS does (page length rows x
// columns x 2 + 256); the 0xh loads change only the font; the 2xh calls pick
// the graphics font and its rows, leaving the page length.
TEST_F(TextServiceTest, FontLoadsGiveMoreRowsAndTheDataAreaFollows) {
    // Text rows are scan lines divided by the cell height, rounded down: 400 / 14 gives 28 on the
    // VGA and 350 / 8 gives 43 on the EGA, whose page is then 43 x 160 + 256 = 7136 bytes. In the
    // graphics cases BL picks the rows instead (1: 14, 3: 43), whatever the cell height.
    struct Case {
        Adapter adapter;
        uint8_t mode;
        uint16_t ax, bx, dx;
        int rows;
        uint16_t pageLength;
        uint8_t cell;
    } const cases[] = {
        {Adapter::VgaColour, 3, 0x1111, 0, 0, 28, 28 * 160 + 256, 14},
        {Adapter::VgaColour, 3, 0x1112, 0, 0, 50, 50 * 160 + 256, 8},
        {Adapter::VgaColour, 3, 0x1114, 0, 0, 25, 25 * 160 + 256, 16},
        {Adapter::VgaColour, 3, 0x1110, 0x0E00, 0, 28, 28 * 160 + 256, 14},  // user font, BH=14
        {Adapter::EgaColour, 3, 0x1111, 0, 0, 25, 25 * 160 + 256, 14},
        {Adapter::EgaColour, 3, 0x1112, 0, 0, 43, 43 * 160 + 256, 8},
        {Adapter::EgaColour, 3, 0x1114, 0, 0, 25, 0x1000, 14},  // no 8x16 font on the EGA
        {Adapter::VgaColour, 3, 0x1101, 0, 0, 25, 0x1000, 16},
        {Adapter::VgaColour, 3, 0x1102, 0, 0, 25, 0x1000, 16},
        {Adapter::VgaColour, 3, 0x1104, 0, 0, 25, 0x1000, 16},
        {Adapter::VgaColour, 3, 0x1123, 0x0002, 0, 25, 0x1000, 8},
        {Adapter::VgaColour, 0x12, 0x1124, 0x0000, 30, 30, 0xA000, 16},  // BL=0: DL rows
        {Adapter::VgaColour, 0x12, 0x1122, 0x0003, 0, 43, 0xA000, 14},
        {Adapter::EgaColour, 0x10, 0x1123, 0x0001, 0, 14, 0x8000, 8},
        {Adapter::Cga, 3, 0x1112, 0, 0, 25, 0x1000, 0},
    };
    for (const Case& c : cases) {
        testpc::MachineConfig cfg;
        cfg.adapter = c.adapter;
        testpc::Machine pc(cfg);
        // The mode set has to come first, because it loads its own font and row count and would
        // undo the call under test.
        probe::Call(pc, 0x10, c.mode);
        // CX is 0, so the user font call 1110h loads no characters and needs no font data at
        // ES:BP; only the height in BH counts.
        probe::Call(pc, 0x10, c.ax, c.bx, 0, c.dx);
        const std::string name = std::string(testpc::AdapterName(c.adapter)) + " AX=" + std::to_string(c.ax);
        EXPECT_EQ(pc.TextRows(), c.rows) << name;
        EXPECT_EQ(pc.ReadWord(0x40, 0x4C), c.pageLength) << name;
        EXPECT_EQ(pc.ReadByte(0x40, 0x85), c.cell) << name;
        auto mode = probe::Call(pc, 0x10, 0x0F00);
        EXPECT_EQ(mode.ax & 0xFF, c.mode) << name;
    }
}

TEST_F(TextServiceTest, ScrollAndTeletypeKeepCellsAndCursor) {
    probe::Call(pc(), 0x10, 0x0200, 0x0000, 0, 0x0510);  // cursor to row 6, column 17
    probe::Call(pc(), 0x10, 0x0E41);                      // 'A' at the cursor
    auto pos = probe::Call(pc(), 0x10, 0x0300);
    EXPECT_EQ(pos.dx, 0x0511);
    EXPECT_EQ(pc().CharAt(6, 17), 'A');
    // The window 0000h to 184Fh is the full 80 x 25 screen in zero-based rows and columns. Row 6
    // moves to row 4, and the attribute in BH goes only to the two rows that open at the bottom,
    // 24 and 25.
    probe::Call(pc(), 0x10, 0x0602, 0x1E00, 0x0000, 0x184F);  // scroll up two lines, attribute 1Eh
    EXPECT_EQ(pc().CharAt(4, 17), 'A');
    EXPECT_EQ(pc().AttributeAt(25, 1), 0x1E);
    EXPECT_EQ(pc().CharAt(25, 1), ' ');
    // Scrolling leaves the cursor where it was. Row 6 now holds what was row 8, so the cell still
    // has the attribute 07h and not the fill's 1Eh.
    auto cell = probe::Call(pc(), 0x10, 0x0800);  // at the cursor (6,18): blank, attribute 07h
    EXPECT_EQ(cell.ax, 0x0720);
}

// Cell writes straight to video memory, past the BIOS, and CellPixels then looks at the rendered
// picture, so these tests cover the path from memory to pixels. The picture is taken to have 8 x
// 16 cells on the MDA as well.
class RenderTest : public testpc::TestPc {
protected:
    // Counts the pixels of a text cell (1-based) that have the colour.
    int CellPixels(const testpc::RgbImage& img, int row, int column, uint32_t rgb) {
        int n = 0;
        // A cell of a single colour gives 8 x 16 = 128. Row 3, column 3 starts at pixel (16, 32).
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x) n += img.Pixel((column - 1) * 8 + x, (row - 1) * 16 + y) == rgb;
        return n;
    }
    void Cell(int row, int column, uint8_t ch, uint8_t attr) {
        uint16_t seg = pc().VideoMode() == 7 ? 0xB000 : 0xB800;
        // Two bytes per cell, character first: row 2, column 2 lies at (80 + 1) x 2 = 162, and C9h
        // with attribute 0Fh is the word 0FC9h.
        pc().WriteWord(seg, uint16_t(((row - 1) * 80 + (column - 1)) * 2), uint16_t(attr << 8 | ch));
    }
};

TEST_F(RenderTest, CellsWrittenInVideoMemoryShowInTheirColours) {
    Cell(1, 1, 0xDB, 0x1E);  // full block, yellow on blue
    Cell(1, 2, ' ', 0x40);   // blank on red
    Cell(2, 1, 'A', 0x07);
    Cell(2, 2, 0xC9, 0x0F);
    auto img = pc().Render();
    ASSERT_EQ(img.width, 640);
    ASSERT_EQ(img.height, 400);
    EXPECT_EQ(CellPixels(img, 1, 1, 0xFFFF55), 128);
    EXPECT_EQ(CellPixels(img, 1, 2, 0xAA0000), 128);
    // The exact limits depend on the font, so only rough ones are set for the letter. The sum of
    // 128 is strict: no pixel may have a third colour.
    int lit = CellPixels(img, 2, 1, 0xAAAAAA), dark = CellPixels(img, 2, 1, 0x000000);
    EXPECT_GT(lit, 10);
    EXPECT_GT(dark, 40);
    EXPECT_EQ(lit + dark, 128);
    EXPECT_EQ(img.Pixel(0, 16), 0x000000u) << "the top line of 'A' is empty";
    // Four bytes cover both characters: one for 'A' and three for U+2554 in UTF-8, the double
    // corner that code page 437 has at C9h.
    EXPECT_EQ(pc().RowUtf8(2).substr(0, 4), "A\u2554");
}

TEST_F(RenderTest, MonochromeAttributesAndTheMouseCursor) {
    // The configuration is changed ahead of the first pc() call, which the first Cell below
    // already makes.
    config.adapter = Adapter::Mda;
    config.mouse = testpc::MouseMode::Present;
    Cell(3, 1, ' ', 0x70);  // reverse video (away from the hardware cursor at 1,1)
    Cell(3, 3, ' ', 0x07);
    auto before = pc().Render();
    EXPECT_EQ(CellPixels(before, 3, 1, 0xAAAAAA), 128);
    EXPECT_EQ(CellPixels(before, 3, 3, 0x000000), 128);
    EXPECT_EQ(CellPixels(before, 1, 1, 0xAAAAAA), 16) << "the cursor's two scan lines (11-12 of 14)";
    probe::Call(pc(), 0x33, 0x0000);
    probe::Call(pc(), 0x33, 0x0001);
    // The first mask is ANDed with the cell and the second XORed: 0720h AND 77FFh stays 0720h, and
    // XOR 7700h makes it 7020h. The character survives and only the attribute turns.
    probe::Call(pc(), 0x33, 0x000A, 0, 0x77FF, 0x7700);
    pc().MoveMouseToCell(3, 3);
    ASSERT_TRUE(pc().MouseCursorVisible());
    auto after = pc().Render();
    EXPECT_EQ(CellPixels(after, 3, 3, 0xAAAAAA), 128) << "(07h AND 77h) XOR 70h: reverse under the cursor";
    EXPECT_EQ(pc().AttributeAt(3, 3), 0x70) << "the driver draws it into video memory";
    pc().MoveMouseToCell(3, 5);
    EXPECT_EQ(pc().AttributeAt(3, 3), 0x07) << "and puts the cell back when it moves";
}

// Gives {0, 0} and leaves firstPixel alone when the file cannot be opened. The pixel is put
// together from three bytes, so the image must be 8-bit RGB.
std::pair<int, int> PngSize(const std::string& file, uint32_t* firstPixel) {
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return {0, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    int w = int(png_get_image_width(png, info)), h = int(png_get_image_height(png, info));
    // The rows belong to the libpng structures and go with them, so the pixel is read before the
    // destroy call.
    png_bytepp rows = png_get_rows(png, info);
    *firstPixel = uint32_t(rows[0][0] << 16 | rows[0][1] << 8 | rows[0][2]);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return {w, h};
}

// Attribute 0Ch is light red, whose red and blue parts differ, so swapped channels in the file
// would show as 5555FF.
TEST_F(RenderTest, ScreenshotIsAReadablePng) {
    Cell(1, 1, 0xDB, 0x0C);
    const std::string file = ::testing::TempDir() + "render_test.png";
    pc().SaveScreenshot(file);
    uint32_t pixel = 0;
    EXPECT_EQ(PngSize(file, &pixel), std::pair(640, 400));
    EXPECT_EQ(pixel, 0xFF5555u);
}

TEST(Runner, PrintsTheScreenAndWritesTheShot) {
    const std::string shot = ::testing::TempDir() + "runner_test.png", text = ::testing::TempDir() + "runner_test.txt";
    // The order of the redirections matters: 2>&1 comes after the file, so error output lands
    // there too and appears in the failure message.
    std::string cmd = std::string(TESTPC_RUNNER) + " --shot " + shot + " " + SELFTEST_EXE + " alpha beta > " + text + " 2>&1";
    int status = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 7) << "the program's return code";
    std::ifstream in(text);
    std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Both lines are sought as one string, so the printed screen must separate them by a bare line
    // feed with no trailing blanks.
    EXPECT_NE(out.find("PASS command tail\nPASS own path"), std::string::npos) << out;
    uint32_t pixel = 0;
    EXPECT_EQ(PngSize(shot, &pixel), std::pair(640, 400));
}

}  // namespace
