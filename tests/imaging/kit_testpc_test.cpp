// The kit in the test PC: every display type on the adapter that shows it,
// drawn with the video write guard on, compared with the encoder's decode
// and with what the portable core draws for the same file.
#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>
#include "fake_devices.h"
#include "picture_files.h"
#include "reference_check.h"
#include "testpc/fixture.h"

namespace {

using testpc::Adapter;

// The name=value words KITSHOW printed. A name that is missing reads as -9999, which no test here
// expects, so a lost value fails its comparison.
struct Outcome {
    std::map<std::string, long> values;
    long operator[](const std::string& name) const {
        auto it = values.find(name);
        return it == values.end() ? -9999 : it->second;
    }
};

// Splits the output at white space and skips words without an equals sign. If a name comes twice,
// the later value stays.
Outcome Parse(const std::string& out) {
    Outcome o;
    std::istringstream words(out);
    for (std::string word; words >> word;) {
        size_t eq = word.find('=');
        if (eq == std::string::npos) continue;
        std::string value = word.substr(eq + 1);
        // KITSHOW prints these two with SayHex: "mode=12" has to become 18, which is mode 12h, and
        // not 12.
        bool hex = word.substr(0, eq) == "mode" || word.substr(0, eq) == "textmode";
        o.values[word.substr(0, eq)] = std::stol(value, nullptr, hex ? 16 : 10);
    }
    return o;
}

// What the core draws for the file on a surface, as the test PC's frame
// shows it.
fake::Screen CoreDrawing(const std::string& file, int16_t type, uint16_t x, uint16_t y) {
    // File and screen are set up anew before the core draws, since both are shared statics that an
    // earlier drawing has changed.
    fake::OpenBytes(pictures::ReadFile(pictures::Path(file)));
    Surface s = fake::SurfaceOf(type);
    fake::NewScreen(s);
    // The same work area size that EveryType gives KITSHOW, so that both drawings are made under
    // the same conditions.
    std::vector<uint8_t> work(16000);
    DrawPicture(fake::kHandle, s, x, y, work.data(), 16000);
    // Returned as a copy: the caller can keep it while the shared screen is used again.
    return fake::TheScreen();
}

// Runs KITSHOW between its two key waits. A test fills config and guard, calls ShowUntilDrawn,
// looks at the screen while the program waits for its second key, and calls Finish last, which
// lets it go back to text and print its results.
class KitShow : public testpc::TestPc {
protected:
    // Runs KITSHOW to the picture, guarded; returns with the picture shown.
    void ShowUntilDrawn(const std::string& file, const std::string& args) {
        // The file appears on the test PC's disk under the same name that the command line then
        // passes.
        pc().Files().AddHostFile(file, pictures::Path(file));
        Start(KITSHOW_EXE, " " + file + " " + args, testpc::Until::KeyWait());
        // Mode set, palette loaded: from here on the drawing may write only
        // into its own page.
        drawingStart_ = pc().InstructionsExecuted();
        pc().GuardVideoWrites(guard);
        Press("Enter");
        drawingInstructions = pc().InstructionsExecuted() - drawingStart_;
        // The guard is lifted before the second key, because the way back to text may write
        // outside the picture's page.
        pc().GuardVideoWrites({});
    }
    // Presses the second key, so KITSHOW must already be waiting with the picture shown. The
    // results are printed after the return to text, which is why they can't be read earlier. The
    // check is an EXPECT because an ASSERT can't be used in a function that returns a value.
    Outcome Finish() {
        Press("Enter");
        EXPECT_EQ(Last().reason, testpc::StopReason::Exited);
        return Parse(pc().Stdout());
    }

    // A picture of the screen beside the test binary, for a look after a failure.
    void SaveShot(const std::string& what) {
        // Whatever is not a letter or digit becomes an underscore: "VGA 640x480x2" is saved as
        // imaging_VGA_640x480x2.png. The cast matters because isalnum is undefined for negative
        // characters.
        std::string name = "imaging_";
        for (char c : what) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        pc().SaveScreenshot(name + ".png");
    }

    // As it stands, drawing may write to the visible page. A test that draws into a hidden page
    // has to replace this before ShowUntilDrawn.
    testpc::VideoWriteGuard guard{true, {}};
    uint64_t drawingInstructions = 0;

private:
    uint64_t drawingStart_ = 0;
};

// One adapter and picture with the results expected. type and shown differ where the adapter can't
// set the type's own mode: D12.PCX on a plain VGA is type 12 but is shown as type 8, in mode 13h.
// machine, if not null, changes the configuration further once the adapter is set.
struct TypeCase {
    const char* what;
    Adapter adapter;
    const char* file;
    int type;     // what QueryImageType and TypeForDisplay give
    int shown;    // the type whose mode is set
    int mode;     // the BIOS mode then (AH=0Fh)
    int page;     // drawn into and shown
    void (*machine)(testpc::MachineConfig&) = nullptr;
    uint16_t x = 0, y = 0;
};

void Et3000(testpc::MachineConfig& c) { c.tsengChip = testpc::TsengChip::Et3000; }
void ParadiseSignatureOnly(testpc::MachineConfig& c) { c.paradiseName = false; }

// page is 1 just for the types that have more than one page; the test asks for page 1 in all rows,
// and the others are drawn on page 0. The text in front also names the test and the screenshot, so
// it has to stay unique even after its punctuation has become underscores.
constexpr TypeCase kRows[] = {
    {"CGA 320x200x4", Adapter::Cga, "D00.PCX", 0, 0, 0x04, 0},
    {"CGA 640x200x2", Adapter::Cga, "D01.PCX", 1, 1, 0x06, 0},
    {"CGA ZSoft palette fields", Adapter::Cga, "CGAZS.PCX", 0, 0, 0x04, 0},
    {"CGA 4 colours on a VGA", Adapter::VgaColour, "D00.PCX", 0, 0, 0x04, 0},
    {"CGA 2 colours on an EGA", Adapter::EgaColour, "D01.PCX", 1, 1, 0x06, 0},
    {"EGA 320x200x16 on page 1", Adapter::EgaColour, "D02.PCX", 2, 2, 0x0D, 1},
    {"EGA 640x200x16 on page 1", Adapter::EgaColour, "D03.PCX", 3, 3, 0x0E, 1},
    {"EGA 640x350 mono on page 1", Adapter::EgaMono, "D04.PCX", 4, 4, 0x0F, 1},
    {"EGA 640x350x16 on page 1", Adapter::EgaColour, "D05.PCX", 5, 5, 0x10, 1},
    {"version 3 in mode 0Dh on a VGA", Adapter::VgaColour, "V3.PCX", 2, 2, 0x0D, 1},
    {"VGA 640x480x2", Adapter::VgaColour, "D06.PCX", 6, 6, 0x11, 0},
    {"VGA 640x480x16", Adapter::VgaColour, "D07.PCX", 7, 7, 0x12, 0},
    {"VGA 320x200x256", Adapter::VgaColour, "D08.PCX", 8, 8, 0x13, 0},
    {"MCGA 320x200x256", Adapter::McgaColour, "D08.PCX", 8, 8, 0x13, 0},
    {"Hercules on page 1", Adapter::Hercules, "D09.PCX", 9, 9, 0x07, 1},
    {"Tseng 800x600x16", Adapter::Tseng, "D10.PCX", 10, 10, 0x29, 0},
    {"Tseng 640x350x256", Adapter::Tseng, "D11.PCX", 11, 11, 0x2D, 0},
    {"Tseng 640x480x256", Adapter::Tseng, "D12.PCX", 12, 12, 0x2E, 0},
    {"Tseng 800x600x256", Adapter::Tseng, "D13.PCX", 13, 13, 0x30, 0},
    {"ET3000 800x600x256", Adapter::Tseng, "D13.PCX", 13, 13, 0x30, 0, Et3000},
    {"ET3000 640x480x256", Adapter::Tseng, "D12.PCX", 12, 12, 0x2E, 0, Et3000},
    {"Paradise 800x600x16", Adapter::Paradise, "D10.PCX", 14, 14, 0x58, 0},
    {"Paradise 800x600x2", Adapter::Paradise, "D15.PCX", 15, 15, 0x59, 0},
    {"Paradise 640x400x256", Adapter::Paradise, "D16.PCX", 16, 16, 0x5E, 0},
    {"Paradise 640x480x256", Adapter::Paradise, "D12.PCX", 17, 17, 0x5F, 0},
    {"Paradise found by VGA=", Adapter::Paradise, "D12.PCX", 17, 17, 0x5F, 0, ParadiseSignatureOnly},
    {"Video7 800x600x16", Adapter::Video7, "D10.PCX", 18, 18, 0x62, 0},
    {"Video7 640x400x256", Adapter::Video7, "D16.PCX", 19, 19, 0x66, 0},
    {"Video7 640x480x256", Adapter::Video7, "D12.PCX", 20, 20, 0x67, 0},
    {"Video7 800x600x256", Adapter::Video7, "D13.PCX", 21, 21, 0x69, 0},
    // Super VGA types the BIOS does not set: the VGA mode of the same
    // colours, cut at its edge.
    {"Tseng 256 colours on a VGA", Adapter::VgaColour, "D12.PCX", 12, 8, 0x13, 0},
    {"Tseng 16 colours on a VGA", Adapter::VgaColour, "D10.PCX", 10, 7, 0x12, 0},
    {"Tseng 2 colours on a VGA", Adapter::VgaColour, "D15.PCX", 10, 7, 0x12, 0},
    {"640x400 without Paradise or Video7", Adapter::Tseng, "D16.PCX", 12, 12, 0x2E, 0},
    {"resolution 0 on Tseng", Adapter::Tseng, "RES0.PCX", 12, 12, 0x2E, 0},
    // Resolution fields 0 and 300 dpi: the second pass.
    {"resolution 0", Adapter::VgaColour, "RES0.PCX", 12, 8, 0x13, 0},
    {"300 dpi", Adapter::VgaColour, "R300.PCX", 7, 7, 0x12, 0},
    {"encoding 0", Adapter::VgaColour, "RAW8.PCX", 8, 8, 0x13, 0},
    // Other depths: a 256-colour type that holds the picture, else 16.
    {"odd 8-bit in the standard 256 mode", Adapter::VgaColour, "ODD256.PCX", 8, 8, 0x13, 0},
    {"8-bit without palette", Adapter::VgaColour, "NOPAL8.PCX", 8, 8, 0x13, 0},
    {"24-bit in 256 colours", Adapter::VgaColour, "T24.PCX", 8, 8, 0x13, 0},
    {"24-bit with alpha on an MCGA", Adapter::McgaColour, "A32.PCX", 8, 8, 0x13, 0},
    {"24-bit 640x480 in 16 colours", Adapter::VgaColour, "T24N.PCX", 7, 7, 0x12, 0},
    {"24-bit 640x480 in Tseng 256", Adapter::Tseng, "T24N.PCX", 12, 12, 0x2E, 0},
    {"8-bit 321 wide in 16 colours", Adapter::VgaColour, "ODD256N.PCX", 7, 7, 0x12, 0},
    {"2 planes", Adapter::VgaColour, "P2.PCX", 7, 7, 0x12, 0},
    {"3 planes", Adapter::VgaColour, "P3.PCX", 7, 7, 0x12, 0},
    {"4 bits packed", Adapter::VgaColour, "ODD4P.PCX", 7, 7, 0x12, 0},
    {"larger than the mode", Adapter::VgaColour, "BIG16.PCX", 7, 7, 0x12, 0},
    {"smaller, at 100,50", Adapter::VgaColour, "SMALL16.PCX", 7, 7, 0x12, 0, nullptr, 100, 50},
    {"smaller, at 3,1 in 256 colours", Adapter::VgaColour, "ODD256.PCX", 8, 8, 0x13, 0, nullptr, 3, 1},
    {"a monochrome VGA", Adapter::VgaMono, "D07.PCX", 7, 7, 0x12, 0},
};

// The colours on screen, through the adapter's palette, against the colours
// the picture asks for as each kind of palette can show them: the DAC's 6
// bits, the EGA's four levels, the 16 RGBI colours of its 200-line modes.
uint8_t NearestStandard(const uint8_t* rgb) {
    // Bit 0 of the number is blue, bit 1 green and bit 2 red, 170 each; bit 3 adds 85 to all
    // three. Number 6 breaks the pattern: its green is 85, which makes it brown instead of dark
    // yellow.
    static const uint8_t kColours[16][3] = {
        {0, 0, 0},        {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
        {170, 0, 0},      {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
        {85, 85, 85},     {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
        {255, 85, 85},    {255, 85, 255},  {255, 255, 85},  {255, 255, 255}};
    // The start value is above any possible distance (3 * 255 * 255 = 195075), so the first colour
    // is always taken. On a tie the lower number stays.
    int best = 0, bestDistance = 1 << 30;
    for (int n = 0; n < 16; ++n) {
        int d = 0;
        for (int c = 0; c < 3; ++c) d += (rgb[c] - kColours[n][c]) * (rgb[c] - kColours[n][c]);
        if (d < bestDistance) bestDistance = d, best = n;
    }
    return uint8_t(best);
}

// Red in the highest of three bytes, the order of the pixels that Render gives.
uint32_t Packed(const uint8_t* rgb) { return uint32_t(rgb[0]) << 16 | rgb[1] << 8 | rgb[2]; }

class EveryType : public KitShow, public testing::WithParamInterface<TypeCase> {
protected:
    // Checks every seventh pixel of a row: takes its index from the frame, looks up the colour the
    // file gives that index, reduces it to what the adapter's palette can hold and compares that
    // with the rendered pixel. x0 and y0 are where the picture was drawn.
    void ExpectShownColours(const pictures::Entry& e, const Surface& s, const testpc::IndexFrame& frame,
                            int x0, int y0) {
        std::vector<pictures::Entry> all = pictures::List();
        const pictures::Entry& from = reference::Source(all, e);
        std::vector<uint8_t> file = pictures::ReadFile(pictures::Path(e.file));
        // The colours come from the file of the entry that reference::Source names, which need not
        // be the file that was drawn.
        std::vector<uint8_t> palette = pictures::FilePalette(pictures::ReadFile(pictures::Path(from.file)));
        PictureFormat f;
        ReadPictureFormat(file.data(), f);
        // IndexBits above the surface's bits means that the picture was reduced, so its indexes no
        // longer refer to the file's palette. An 8-bit picture in 16 colours has 8 bits against 4
        // and ends here.
        if (s.palette == PaletteKind::None || s.palette == PaletteKind::Cga2 || s.palette == PaletteKind::Cga4 ||
            IndexBits(f) > s.bitsPerPixel * s.planes)
            return;  // fixed colours, or chosen for the picture: other tests
        // Version 3 and one-colour palettes show the default colours.
        bool standard = f.version == 3 || e.file == "ONECOL.PCX";
        // This file has no end palette, so index n has to appear as the grey level n.
        bool grey = f.bitsPerPixel == 8 && e.file == "NOPAL8.PCX";
        testpc::RgbImage shown = pc().Render();
        int wrong = 0;
        // Stops at the edge of the surface if the picture is larger, and after three wrong pixels.
        // As 7 and 8 have no common factor, the samples fall on all eight pixel positions within a
        // byte.
        for (int y = y0; y < std::min<int>(s.height, y0 + f.height) && wrong < 3; ++y)
            for (int x = x0; x < std::min<int>(s.width, x0 + f.width) && wrong < 3; x += 7) {
                uint8_t index = frame.At(x, y);
                uint8_t want[3];
                const uint8_t* c = &palette[index * 3];
                for (int k = 0; k < 3; ++k) want[k] = grey ? index : c[k];
                uint32_t expected;
                int tolerance = 0;
                if (standard) {
                    // Builds the default colour from the index bits: 12 gives 555555 + AA0000 =
                    // FF5555, light red. Brown, index 6, is the exception set right after.
                    expected = (index & 8 ? 0x555555 : 0) + (index & 4 ? 0xAA0000 : 0) + (index & 2 ? 0xAA00 : 0) +
                               (index & 1 ? 0xAA : 0);
                    if (index == 6) expected = 0xAA5500;
                } else if (s.palette == PaletteKind::Ega && s.height == 200) {
                    // The 200-line modes show just the 16 standard colours, so the wanted colour
                    // is first replaced by its nearest one and then rebuilt from that number's
                    // bits.
                    uint8_t n = NearestStandard(want);
                    uint8_t rgb[3] = {uint8_t(n & 4 ? 170 : 0), uint8_t(n & 2 ? 170 : 0), uint8_t(n & 1 ? 170 : 0)};
                    // Just 6 has its green halved; its bright partner 14 keeps 170 and becomes
                    // yellow, 255,255,85, with the 85 added next.
                    if (n == 6) rgb[1] = 85;
                    for (uint8_t& v : rgb) v = uint8_t(v + (n & 8 ? 85 : 0));
                    expected = Packed(rgb);
                } else if (s.palette == PaletteKind::Ega) {
                    uint8_t rgb[3];
                    // The top two bits choose one of the levels 0, 85, 170 and 255: 100 gives 1
                    // and so 85, and 200 gives 3 and so 255.
                    for (int k = 0; k < 3; ++k) rgb[k] = uint8_t((want[k] >> 6) * 85);
                    expected = Packed(rgb);
                } else {
                    // The DAC keeps 6 bits; how they come back to 8 is the
                    // display's business.
                    uint8_t rgb[3];
                    // Keeps the upper six bits and repeats the top two below them: 200 becomes
                    // 203, and 255 stays 255. With the tolerance of 2, a display that scales level
                    // 50 to 202 passes as well.
                    for (int k = 0; k < 3; ++k) rgb[k] = uint8_t((want[k] >> 2) << 2 | want[k] >> 6);
                    expected = Packed(rgb);
                    tolerance = 2;
                }
                uint32_t got = shown.Pixel(x, y);
                // Red, green and blue are compared one by one; a difference of the packed numbers
                // would let one channel carry into the next.
                bool near = true;
                for (int k = 0; k < 24; k += 8)
                    near = near && std::abs(int((got >> k) & 0xFF) - int((expected >> k) & 0xFF)) <= tolerance;
                // Each wrong pixel counts towards the limit of three, but just the first is
                // reported.
                if (!near && wrong++ == 0)
                    ADD_FAILURE() << "colour at " << x << "," << y << " index " << int(index) << ": "
                                  << std::hex << shown.Pixel(x, y) << " for " << expected;
            }
    }
};

// Draws one row's picture in the test PC and checks it in three ways: pixel by pixel against the
// core's own drawing, against the reference decode where the indexes are the picture's own, and by
// the colours that reach the screen. After that the program ends, and its reported results and the
// restored text mode are checked.
TEST_P(EveryType, DrawsThePictureInsideItsPage) {
    const TypeCase& row = GetParam();
    config.adapter = row.adapter;
    if (row.machine) row.machine(config);
    // The geometry is that of the type really shown: a type 12 picture on a plain VGA is measured
    // against the 320x200 screen of type 8.
    const TypeGeometry& g = Geometry(int16_t(row.shown));
    if (g.pages > 1) {
        // pageSizeHigh counts units of 256 bytes: a value of 0x20 would make pages of 0x2000
        // bytes, with page 1 running from 0x2000 up to 0x4000.
        uint32_t size = uint32_t(g.pageSizeHigh) << 8;
        // KITSHOW draws first and calls ShowDisplayPage afterwards, so the page being drawn is not
        // yet the visible one. Writes are therefore allowed by address, and a stray write into the
        // page still on show is caught.
        guard.visiblePage = false;
        guard.ranges = {testpc::AddressRange{uint32_t(row.page) * size, uint32_t(row.page + 1) * size}};
    }
    // In KITSHOW's order: type, work area, x, y and page. Page 1 is asked for even where the type
    // has a single page.
    ShowUntilDrawn(row.file, "auto 16000 " + std::to_string(row.x) + " " + std::to_string(row.y) + " 1");
    testpc::IndexFrame frame = pc().Frame();
    // These two must stop the test: the loops below use the frame's size to index the core's
    // screen, and a larger frame would read past its memory.
    ASSERT_EQ(frame.width, g.width);
    ASSERT_EQ(frame.height, g.height);

    // Exactly what the core draws for the file on that screen.
    fake::Screen core = CoreDrawing(row.file, int16_t(row.shown), row.x, row.y);
    // The whole screen is compared and not just the picture's area. The core's screen starts as
    // zeros, so anything drawn beside the picture shows up as a difference.
    int differ = 0;
    std::string first;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (frame.At(x, y) != core.Index(uint16_t(x), uint16_t(y)) && differ++ == 0)
                first = std::to_string(x) + "," + std::to_string(y);
    EXPECT_EQ(differ, 0) << "first at " << first;

    // And, where the screen shows the picture's own indexes, its encoder's
    // decode.
    std::vector<pictures::Entry> all = pictures::List();
    const pictures::Entry* e = pictures::Find(all, row.file);
    // Find's result is dereferenced below, so a picture that isn't in the list has to end the test
    // here.
    ASSERT_NE(e, nullptr);
    Surface s = fake::SurfaceOf(int16_t(row.shown));
    PictureFormat f;
    ReadPictureFormat(pictures::ReadFile(pictures::Path(row.file)).data(), f);
    // A picture with more index bits than the screen was reduced to other colours, and its decoded
    // indexes can't be compared with the frame.
    if (IndexBits(f) <= s.bitsPerPixel * s.planes) {
        reference::Result r = reference::Compare(all, *e, s, row.x, row.y, [&](int x, int y) { return frame.At(x, y); });
        EXPECT_EQ(r.wrong, 0) << r.first;
    }
    ExpectShownColours(*e, s, frame, row.x, row.y);
    // Has to come before Finish, which takes the picture off the screen.
    if (HasFailure()) SaveShot(row.what);

    Outcome out = Finish();
    EXPECT_EQ(out["type"], row.type);
    EXPECT_EQ(out["shown"], row.shown);
    EXPECT_EQ(out["mode"], row.mode);
    EXPECT_EQ(out["draw"], 0);
    // ShowDisplayPage(1) answers -8 for a type with one page; the drawing itself must still have
    // succeeded, as the check of draw above demands.
    EXPECT_EQ(out["page"], g.pages > 1 ? 0 : -8);
    EXPECT_EQ(out["text"], 0);
    // The monochrome adapters have to return to text mode 7, the others to mode 3.
    bool mono = row.adapter == Adapter::Hercules || row.adapter == Adapter::EgaMono ||
                row.adapter == Adapter::VgaMono;
    EXPECT_EQ(pc().VideoMode(), mono ? 7 : 3);
    EXPECT_EQ(pc().TextRows(), 25);
}

// ZSoft's CGA fields: background 1, palette 1 bright.
TEST_F(KitShow, CgaPaletteFromTheHeaderFields) {
    config.adapter = Adapter::Cga;
    // The same empty guard that ShowUntilDrawn uses to lift the limits: this test is about
    // colours, not about where the drawing writes.
    guard = {};
    ShowUntilDrawn("CGAZS.PCX", "auto");
    testpc::IndexFrame frame = pc().Frame();
    testpc::RgbImage shown = pc().Render();
    // Index 0 is the background, colour 1 (blue). Indexes 1 to 3 are palette 1 in its bright form:
    // light cyan, light magenta and white.
    const uint32_t kWant[4] = {0x0000AA, 0x55FFFF, 0xFF55FF, 0xFFFFFF};
    int seen[4] = {};
    // A step of 3 visits odd and even rows alike, which the CGA keeps in separate halves of its
    // memory.
    for (int y = 0; y < 200; y += 3)
        for (int x = 0; x < 320; x += 3) {
            uint8_t index = frame.At(x, y);
            // Stops before an index above 3 could reach past seen and kWant.
            ASSERT_LT(index, 4);
            ++seen[index];
            ASSERT_EQ(shown.Pixel(x, y), kWant[index]) << x << "," << y;
        }
    // An index that never occurred would leave its colour unchecked, so all four have to be in the
    // picture.
    for (int n : seen) EXPECT_GT(n, 0);
    Finish();
}

// The text mode the program had comes back: its 8x8 font with 43 or 50
// rows.
struct TextCase {
    // option is KITSHOW's switch for the text mode it starts from, rows what must be there again
    // at the end.
    Adapter adapter;
    const char* option;
    int rows;
};

class TextModeBack : public KitShow, public testing::WithParamInterface<TextCase> {};

TEST_P(TextModeBack, WithTheSmallFont) {
    config.adapter = GetParam().adapter;
    pc().Files().AddHostFile("D07.PCX", pictures::Path("D07.PCX"));
    // Type 5 is given as a number instead of "auto", so both adapters go through the same 640x350
    // mode whatever the file's own type is.
    Start(KITSHOW_EXE, std::string(" ") + GetParam().option + " D07.PCX 5", testpc::Until::KeyWait());
    // The mode change has replaced the row count, so the 43 or 50 rows found after Finish were
    // really restored and not just left alone.
    ASSERT_EQ(pc().TextRows(), 25);  // graphics now
    Press("Enter");
    EXPECT_TRUE(pc().GraphicsShown());
    Outcome out = Finish();
    EXPECT_EQ(out["text"], 0);
    EXPECT_EQ(pc().VideoMode(), 3);
    EXPECT_EQ(pc().TextRows(), GetParam().rows);
    EXPECT_FALSE(pc().GraphicsShown());
}

// The rows follow from the scan lines and the 8-line font: 400 / 8 = 50, and 350 / 8 = 43 whole
// rows. An EGA has 350 lines in text mode, so "/50" gives 43 rows there.
INSTANTIATE_TEST_SUITE_P(Kit, TextModeBack,
                         testing::Values(TextCase{Adapter::VgaColour, "/50", 50},
                                         TextCase{Adapter::VgaColour, "/43", 43},
                                         TextCase{Adapter::EgaColour, "/50", 43}));

// Files that are not pictures: -5 from QueryImageType, and nothing after
// it goes on (no type, no mode).
TEST_F(KitShow, NotAPictureIsRefusedBeforeAnyModeChange) {
    pc().Files().AddFile("NOTPCX.PCX", std::string("This file only has a PCX name.\r\n"));
    std::vector<uint8_t> shortFile = pictures::ReadFile(pictures::Path("D07.PCX"));
    // One byte less than the 128 of a PCX header; what is left is the start of a valid picture, so
    // the length alone must cause the refusal.
    shortFile.resize(127);
    pc().Files().AddFile("SHORT.PCX", shortFile);
    const std::string program = pc().AddProgram(KITSHOW_EXE);
    // GONE.PCX was never added to the disk and covers a file that can't be opened.
    for (const char* name : {"NOTPCX.PCX", "SHORT.PCX", "GONE.PCX"}) {
        SCOPED_TRACE(name);
        // Without this, a value that the present run failed to print could be taken from the run
        // before.
        pc().ClearStdout();
        StartDos(program, std::string(" ") + name + " auto", testpc::Until::KeyWait());
        EXPECT_FALSE(pc().GraphicsShown());
        // KITSHOW waits for both keys even after its calls have failed, so the usual two presses
        // are needed to end it.
        Press("Enter");
        Outcome out = Finish();
        EXPECT_EQ(out["query"], -5);
        // KITSHOW turns just -6 into type 7, so -5 goes into TypeForDisplay and has to come out
        // unchanged. Selecting, switching and drawing then fail with codes of their own.
        EXPECT_EQ(out["type"], -5);
        EXPECT_EQ(out["select"], -6);
        EXPECT_EQ(out["switch"], -6);
        EXPECT_EQ(out["draw"], -7);
        EXPECT_EQ(pc().VideoMode(), 3);
    }
}

// A path of up to 64 characters is opened; a longer one is refused before
// DOS sees it (the kit copies the name into its read buffer to end it with
// a zero), even where the test PC's DOS would find the file.
TEST_F(KitShow, NamesLongerThanDosPathsAreRefused) {
    // One backslash and six times nine characters make 55. ABCDE.PCX adds 9 for exactly 64,
    // ABCDEF.PCX adds 10 for 65.
    const std::string directories = "\\DIRNAME1\\DIRNAME2\\DIRNAME3\\DIRNAME4\\DIRNAME5\\DIRNAME6\\";
    const std::vector<uint8_t> picture = pictures::ReadFile(pictures::Path("D07.PCX"));
    const std::string program = pc().AddProgram(KITSHOW_EXE);
    for (const auto& [file, accepted] : {std::pair{std::string("ABCDE.PCX"), true},
                                         std::pair{std::string("ABCDEF.PCX"), false}}) {
        const std::string path = directories + file;
        SCOPED_TRACE(path);
        // Holds the test to the limit itself: if a name above is edited, this fails before the
        // results can mislead.
        ASSERT_EQ(path.size(), accepted ? 64u : 65u);
        // The file is there in both cases, so the refusal of the longer path can't come from a
        // missing file.
        pc().Files().AddFile(path, picture);
        pc().ClearStdout();
        StartDos(program, " " + path + " auto", testpc::Until::KeyWait());
        Press("Enter");
        Outcome out = Finish();
        if (accepted) {
            EXPECT_EQ(out["query"], 7);
            EXPECT_EQ(out["draw"], 0);
        } else {
            EXPECT_EQ(out["query"], -5);
            EXPECT_EQ(out["draw"], -7);
        }
        EXPECT_EQ(pc().VideoMode(), 3);
    }
}

// Test names may hold just letters, digits and underscores and have to be unique, so "CGA
// 320x200x4" becomes CGA_320x200x4.
INSTANTIATE_TEST_SUITE_P(Kit, EveryType, testing::ValuesIn(kRows), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.what; *c; ++c)
        name += (std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_');
    return name;
});

}  // namespace
