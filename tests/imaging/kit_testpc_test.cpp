// The kit in the test PC: every display type on the adapter that shows it,
// drawn with the video write guard on, compared with the encoder's decode
// and with what the portable core draws for the same file.
#include <cctype>
#include <map>
#include <sstream>
#include "fake_devices.h"
#include "picture_files.h"
#include "reference_check.h"
#include "testpc/fixture.h"

namespace {

using testpc::Adapter;

struct Outcome {
    std::map<std::string, long> values;
    long operator[](const std::string& name) const {
        auto it = values.find(name);
        return it == values.end() ? -9999 : it->second;
    }
};

Outcome Parse(const std::string& out) {
    Outcome o;
    std::istringstream words(out);
    for (std::string word; words >> word;) {
        size_t eq = word.find('=');
        if (eq == std::string::npos) continue;
        std::string value = word.substr(eq + 1);
        bool hex = word.substr(0, eq) == "mode" || word.substr(0, eq) == "textmode";
        o.values[word.substr(0, eq)] = std::stol(value, nullptr, hex ? 16 : 10);
    }
    return o;
}

// What the core draws for the file on a surface, as the test PC's frame
// shows it.
fake::Screen CoreDrawing(const std::string& file, int16_t type, uint16_t x, uint16_t y) {
    fake::OpenBytes(pictures::ReadFile(pictures::Path(file)));
    Surface s = fake::SurfaceOf(type);
    fake::NewScreen(s);
    std::vector<uint8_t> work(16000);
    DrawPicture(fake::kHandle, s, x, y, work.data(), 16000);
    return fake::TheScreen();
}

class KitShow : public testpc::TestPc {
protected:
    // Runs KITSHOW to the picture, guarded; returns with the picture shown.
    void ShowUntilDrawn(const std::string& file, const std::string& args) {
        pc().Files().AddHostFile(file, pictures::Path(file));
        Start(KITSHOW_EXE, " " + file + " " + args, testpc::Until::KeyWait());
        // Mode set, palette loaded: from here on the drawing may write only
        // into its own page.
        drawingStart_ = pc().InstructionsExecuted();
        pc().GuardVideoWrites(guard);
        Press("Enter");
        drawingInstructions = pc().InstructionsExecuted() - drawingStart_;
        pc().GuardVideoWrites({});
    }
    Outcome Finish() {
        Press("Enter");
        EXPECT_EQ(Last().reason, testpc::StopReason::Exited);
        return Parse(pc().Stdout());
    }

    testpc::VideoWriteGuard guard{true, {}};
    uint64_t drawingInstructions = 0;

private:
    uint64_t drawingStart_ = 0;
};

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

constexpr TypeCase kRows[] = {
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

class EveryType : public KitShow, public testing::WithParamInterface<TypeCase> {};

TEST_P(EveryType, DrawsThePictureInsideItsPage) {
    const TypeCase& row = GetParam();
    config.adapter = row.adapter;
    if (row.machine) row.machine(config);
    const TypeGeometry& g = Geometry(int16_t(row.shown));
    if (g.pages > 1) {
        uint32_t size = uint32_t(g.pageSizeHigh) << 8;
        guard.visiblePage = false;
        guard.ranges = {testpc::AddressRange{uint32_t(row.page) * size, uint32_t(row.page + 1) * size}};
    }
    ShowUntilDrawn(row.file, "auto 16000 " + std::to_string(row.x) + " " + std::to_string(row.y) + " 1");
    testpc::IndexFrame frame = pc().Frame();
    ASSERT_EQ(frame.width, g.width);
    ASSERT_EQ(frame.height, g.height);

    // Exactly what the core draws for the file on that screen.
    fake::Screen core = CoreDrawing(row.file, int16_t(row.shown), row.x, row.y);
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
    ASSERT_NE(e, nullptr);
    Surface s = fake::SurfaceOf(int16_t(row.shown));
    PictureFormat f;
    ReadPictureFormat(pictures::ReadFile(pictures::Path(row.file)).data(), f);
    if (IndexBits(f) <= s.bitsPerPixel * s.planes) {
        reference::Result r = reference::Compare(all, *e, s, row.x, row.y, [&](int x, int y) { return frame.At(x, y); });
        EXPECT_EQ(r.wrong, 0) << r.first;
    }
    if (HasFailure()) Shot();

    Outcome out = Finish();
    EXPECT_EQ(out["type"], row.type);
    EXPECT_EQ(out["shown"], row.shown);
    EXPECT_EQ(out["mode"], row.mode);
    EXPECT_EQ(out["draw"], 0);
    EXPECT_EQ(out["page"], g.pages > 1 ? 0 : -8);
    EXPECT_EQ(out["text"], 0);
    bool mono = row.adapter == Adapter::Hercules || row.adapter == Adapter::EgaMono ||
                row.adapter == Adapter::VgaMono;
    EXPECT_EQ(pc().VideoMode(), mono ? 7 : 3);
    EXPECT_EQ(pc().TextRows(), 25);
}

// The text mode the program had comes back: its 8x8 font with 43 or 50
// rows.
struct TextCase {
    Adapter adapter;
    const char* option;
    int rows;
};

class TextModeBack : public KitShow, public testing::WithParamInterface<TextCase> {};

TEST_P(TextModeBack, WithTheSmallFont) {
    config.adapter = GetParam().adapter;
    pc().Files().AddHostFile("D07.PCX", pictures::Path("D07.PCX"));
    Start(KITSHOW_EXE, std::string(" ") + GetParam().option + " D07.PCX 5", testpc::Until::KeyWait());
    ASSERT_EQ(pc().TextRows(), 25);  // graphics now
    Press("Enter");
    EXPECT_TRUE(pc().GraphicsShown());
    Outcome out = Finish();
    EXPECT_EQ(out["text"], 0);
    EXPECT_EQ(pc().VideoMode(), 3);
    EXPECT_EQ(pc().TextRows(), GetParam().rows);
    EXPECT_FALSE(pc().GraphicsShown());
}

INSTANTIATE_TEST_SUITE_P(Kit, TextModeBack,
                         testing::Values(TextCase{Adapter::VgaColour, "/50", 50},
                                         TextCase{Adapter::VgaColour, "/43", 43},
                                         TextCase{Adapter::EgaColour, "/50", 43}));

// Files that are not pictures: -5 from QueryImageType, and nothing after
// it goes on (no type, no mode).
TEST_F(KitShow, NotAPictureIsRefusedBeforeAnyModeChange) {
    pc().Files().AddFile("NOTPCX.PCX", std::string("This file only has a PCX name.\r\n"));
    std::vector<uint8_t> shortFile = pictures::ReadFile(pictures::Path("D07.PCX"));
    shortFile.resize(127);
    pc().Files().AddFile("SHORT.PCX", shortFile);
    const std::string program = pc().AddProgram(KITSHOW_EXE);
    for (const char* name : {"NOTPCX.PCX", "SHORT.PCX", "GONE.PCX"}) {
        SCOPED_TRACE(name);
        pc().ClearStdout();
        StartDos(program, std::string(" ") + name + " auto", testpc::Until::KeyWait());
        EXPECT_FALSE(pc().GraphicsShown());
        Press("Enter");
        Outcome out = Finish();
        EXPECT_EQ(out["query"], -5);
        EXPECT_EQ(out["type"], -5);
        EXPECT_EQ(out["select"], -6);
        EXPECT_EQ(out["switch"], -6);
        EXPECT_EQ(out["draw"], -7);
        EXPECT_EQ(pc().VideoMode(), 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Kit, EveryType, testing::ValuesIn(kRows), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.what; *c; ++c)
        name += (std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_');
    return name;
});

}  // namespace
