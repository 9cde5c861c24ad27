/*
 * Builds in memory a list of broken picture files and a list of well-formed ones. The bytes come
 * about in two ways: PaintPcx encodes a whole picture from a pixel function, while HeaderAndRuns
 * puts plain runs behind a header, often one with a field spoiled first. Each entry pairs its
 * bytes with the type answer expected for them and, where needed, with a mishap that the test
 * itself must carry out later. Nothing is written to disk here.
 */
#include "hostile_files.h"

#include <stdexcept>

#include "pcx_builder.h"

namespace hostile {

namespace {

constexpr int16_t kNotPcx = -5;
constexpr int16_t kNoType = -6;

// Bands 8 pixels wide and 4 high, with values 0 to 15: the pixel at (16, 8) gets 2 + 2 = 4.
uint8_t Stripes(int x, int y) { return uint8_t((x / 8 + y / 4) & 15); }

// A header whose resolution fields name a screen (and so the display
// type) while the picture itself is width x height.
PcxHeader Screen(uint16_t screenWidth, uint16_t screenHeight, uint16_t width, uint16_t height,
                 uint8_t bits, uint8_t planes) {
    PcxHeader h = HeaderFor(width, height, bits, planes);
    h.horizontalResolution = screenWidth;
    h.verticalResolution = screenHeight;
    return h;
}

// Header followed by count runs of 63 bytes each (two file bytes a run).
std::vector<uint8_t> HeaderAndRuns(const PcxHeader& h, size_t count, uint8_t value = 0x5A) {
    std::vector<uint8_t> file = HeaderBytes(h);
    for (size_t i = 0; i < count; ++i) {
        // FFh is the run mark C0h plus the count 63. The value behind it goes up by one each run
        // and wraps past 255.
        file.push_back(0xFF);
        file.push_back(uint8_t(value + i));
    }
    return file;
}

std::vector<uint8_t> Cga4() { return PaintPcx(HeaderFor(320, 200, 2, 1), Stripes); }
std::vector<uint8_t> Vga16() { return PaintPcx(HeaderFor(640, 480, 1, 4), Stripes); }

// The file cut just behind a run's count byte, so that its value lies
// beyond the end; the cut lies at least at minimum.
std::vector<uint8_t> CutAfterCount(std::vector<uint8_t> file, size_t minimum) {
    for (size_t at = minimum; at < file.size(); ++at)
        if (file[at] >= 0xC0) {
            file.resize(at + 1);
            return file;
        }
    // Reached when no byte from minimum on is C0h or more; an uncut file would quietly test
    // nothing.
    throw std::logic_error("no run to cut");
}

std::vector<uint8_t> Vga256(uint16_t screenWidth, uint16_t screenHeight, uint16_t width, uint16_t height) {
    // The cast keeps the low eight bits: x 300, y 1 gives 301, stored as 45. The palette must go
    // on last, since NOMARK and PALCUT count back from the end.
    std::vector<uint8_t> file =
        PaintPcx(Screen(screenWidth, screenHeight, width, height, 8, 1), [](int x, int y) { return uint8_t(x ^ y); });
    AppendEndPalette(file);
    return file;
}

}  // namespace

// The hostile test calls this again for each case and picks by index, so the list must come out
// the same each time.
std::vector<HostileFile> HostileFiles() {
    std::vector<HostileFile> files;
    auto add = [&](std::string name, std::string what, std::vector<uint8_t> bytes, int16_t type,
                   Mishap mishap = Mishap::None) {
        // The test builds its case names from the part before the dot, so that part must be unique
        // and hold only letters, digits or underscores.
        files.push_back({std::move(name), std::move(what), std::move(bytes), type, mishap});
    };
    // The same for a header no viewer can draw.
    auto addUndrawable = [&](std::string name, std::string what, std::vector<uint8_t> bytes, int16_t type) {
        files.push_back({std::move(name), std::move(what), std::move(bytes), type, Mishap::None, false});
    };
    // Takes the header by value, so the change lands in a copy that is then returned.
    auto with = [](PcxHeader h, auto change) {
        change(h);
        return h;
    };

    add("EMPTY.PCX", "an empty file", {}, kNotPcx);
    add("ONEBYTE.PCX", "the one byte 0Ah", {0x0A}, kNotPcx);
    {
        std::vector<uint8_t> bytes = Cga4();
        // One byte short of the 128-byte PCX header.
        bytes.resize(127);
        add("SHORT127.PCX", "a header cut to 127 bytes", bytes, kNotPcx);
    }
    add("HEADONLY.PCX", "a 128-byte header and nothing behind it", HeaderBytes(HeaderFor(320, 200, 2, 1)), 0);
    {
        std::vector<uint8_t> bytes = Cga4();
        bytes[field::kManufacturer] = 0x0B;
        add("WRONGID.PCX", "a picture whose first byte is 0Bh", bytes, kNotPcx);
    }
    // The width, Xmax - Xmin + 1, is -559 here, or 64977 when held in 16 unsigned bits.
    addUndrawable("XMINMAX.PCX", "Xmin 600 above Xmax 40",
        HeaderAndRuns(with(HeaderFor(640, 480, 1, 4), [](PcxHeader& h) { h.xMin = 600, h.xMax = 40; }), 3000), 7);
    add("HUGE.PCX", "65535 x 65535 pixels, 4 planes, no resolution fields",
        HeaderAndRuns(with(HeaderFor(65535, 65535, 1, 4),
                           [](PcxHeader& h) { h.horizontalResolution = h.verticalResolution = 0; }),
                      6000),
        kNoType);
    // Unlike HUGE.PCX this one has a type, since its resolution fields name 320x200, so a display
    // that shows type 0 has to draw it.
    add("HUGECGA.PCX", "65535 x 65535 pixels typed as CGA 320x200",
        HeaderAndRuns(Screen(320, 200, 65535, 65535, 2, 1), 6000), 0);
    addUndrawable("BPL0.PCX", "bytes per line 0", HeaderAndRuns(with(HeaderFor(640, 200, 1, 1),
                                                           [](PcxHeader& h) { h.bytesPerLine = 0; }), 300),
        1);
    // A scan line is 4 bytes in all, where 640 pixels need 80 in each plane.
    add("BPL1.PCX", "bytes per line 1 in 4 planes of 640",
        HeaderAndRuns(with(HeaderFor(640, 350, 1, 4), [](PcxHeader& h) { h.bytesPerLine = 1; }), 300), 5);
    // 320 pixels of 2 bits fill 80 bytes, so each line carries one spare byte and has an odd
    // length.
    add("BPLODD.PCX", "bytes per line 81 for 320 pixels of 2 bits",
        PaintPcx(with(HeaderFor(320, 200, 2, 1), [](PcxHeader& h) { h.bytesPerLine = 81; }), Stripes), 0);
    // Four planes make 262140 bytes a line, which 16 bits would cut to 65532. The 9000 runs give
    // 567000 bytes, a little over two such lines.
    add("BPLMAX.PCX", "bytes per line 65535 in 4 planes",
        HeaderAndRuns(with(HeaderFor(640, 480, 1, 4), [](PcxHeader& h) { h.bytesPerLine = 65535; }), 9000), 7);
    add("BPLMAXC.PCX", "bytes per line 65535, CGA 640x200",
        HeaderAndRuns(with(HeaderFor(640, 200, 1, 1), [](PcxHeader& h) { h.bytesPerLine = 65535; }), 9000), 1);
    addUndrawable("PLANES0.PCX", "0 planes, typed as CGA 320x200",
        HeaderAndRuns(with(HeaderFor(320, 200, 2, 1), [](PcxHeader& h) { h.planes = 0; }), 500), 0);
    // Stays drawable, unlike PLANES5: 1 bit in 2 planes is an allowed layout, only no display type
    // fits it.
    add("PLANES2.PCX", "2 planes of 640x480", PaintPcx(HeaderFor(640, 480, 1, 2), Stripes), kNoType);
    addUndrawable("PLANES5.PCX", "5 planes of 640x350", PaintPcx(HeaderFor(640, 350, 1, 5), Stripes), kNoType);
    // 255 planes of 80 bytes make a line of 20400 bytes; the runs hold enough for 61 of them.
    addUndrawable("PLANE255.PCX", "255 planes of 80 bytes, typed as CGA 320x200",
        HeaderAndRuns(with(HeaderFor(320, 200, 2, 1), [](PcxHeader& h) { h.planes = 255, h.bytesPerLine = 80; }),
                      20000),
        0);
    addUndrawable("BITS0.PCX", "0 bits per pixel, CGA 640x200",
        HeaderAndRuns(with(HeaderFor(640, 200, 1, 1), [](PcxHeader& h) { h.bitsPerPixel = 0; }), 300), 1);
    addUndrawable("BITS3.PCX", "3 bits per pixel in 4 planes, EGA 640x350",
        HeaderAndRuns(with(HeaderFor(640, 350, 1, 4), [](PcxHeader& h) { h.bitsPerPixel = 3; }), 3000), 5);
    // 1280 bytes is the right line length for 640 pixels of 16 bits, so only the depth is wrong.
    addUndrawable("BITS16.PCX", "16 bits per pixel, CGA 640x200",
        HeaderAndRuns(with(HeaderFor(640, 200, 1, 1), [](PcxHeader& h) { h.bitsPerPixel = 16, h.bytesPerLine = 1280; }),
                      5000),
        1);
    {
        std::vector<uint8_t> bytes = HeaderBytes(HeaderFor(640, 350, 1, 4));
        // Such runs use up input without yielding a pixel, so a decoder that waits for a full line
        // must also stop at the end of the file.
        bytes.resize(bytes.size() + 60000, 0xC0);  // count 0, again and again
        add("ENDLESS.PCX", "nothing but runs of length 0", bytes, 5);
    }
    // 160000 / 63 gives 2539 runs, or 159957 bytes, against the 16000 that 200 lines of 80 bytes
    // need.
    add("OVERRUN.PCX", "ten times the data the picture needs",
        HeaderAndRuns(HeaderFor(320, 200, 2, 1), 16000 * 10 / 63), 0);
    add("RUNCUT.PCX", "the file ends between a run's count and its value", CutAfterCount(Cga4(), 3000), 0);
    {
        std::vector<uint8_t> bytes = Vga256(320, 200, 320, 200);
        // The marker is the byte just in front of the palette.
        bytes[bytes.size() - kEndPaletteBytes - 1] = 0;
        add("NOMARK.PCX", "a 256-colour picture without its palette marker", bytes, 8);
    }
    {
        std::vector<uint8_t> bytes = Vga256(640, 480, 200, 100);
        // A palette and its marker take 769 bytes, so 369 of them remain, and counting 769 back
        // from the new end lands in picture data.
        bytes.resize(bytes.size() - 400);
        add("PALCUT.PCX", "a 256-colour Tseng picture cut inside its palette", bytes, 12);
    }
    {
        std::vector<uint8_t> bytes = HeaderBytes(HeaderFor(320, 200, 8, 1));
        // 172 bytes follow the header. 11h lies below C0h, so each stands for itself and not for a
        // run.
        bytes.resize(300, 0x11);
        add("PALTINY.PCX", "a 256-colour file of 300 bytes, too short to hold a palette", bytes, 8);
    }
    // Type 0 still holds after the cut, as kShrunkSize leaves the whole header. The full picture
    // must be longer than that, because the test copies its first kShrunkSize bytes.
    add("SHRINKS.PCX", "a picture cut short between the listing and the choice", Cga4(), 0, Mishap::Shrinks);
    // This and the next two hold a sound picture, yet expect kNotPcx: by the time of the choice
    // the header can't be read.
    add("VANISHES.PCX", "a picture deleted between the listing and the choice", Vga16(), kNotPcx, Mishap::Vanishes);
    add("DEADDRV.PCX", "the drive stops answering after the listing", Vga16(), kNotPcx, Mishap::DriveFails);
    add("DEADREAD.PCX", "reads of the file fail after the listing", Cga4(), kNotPcx, Mishap::ReadsFail);
    return files;
}

std::vector<HostileFile> GoodPictures() {
    struct Shape {
        const char* name;
        uint16_t screenWidth, screenHeight;
        uint8_t bits, planes;
        int16_t type;
    };
    // Small pictures whose resolution fields name each kind of screen.
    constexpr Shape kShapes[] = {
        {"CGA4.PCX", 320, 200, 2, 1, 0},     {"CGA2.PCX", 640, 200, 1, 1, 1},
        {"EGA320.PCX", 320, 200, 1, 4, 2},   {"EGA640.PCX", 640, 200, 1, 4, 3},
        {"EGAMONO.PCX", 640, 350, 1, 1, 4},  {"EGA16.PCX", 640, 350, 1, 4, 5},
        {"VGAMONO.PCX", 640, 480, 1, 1, 6},  {"VGA16.PCX", 640, 480, 1, 4, 7},
        {"VGA256.PCX", 320, 200, 8, 1, 8},   {"HERC.PCX", 720, 348, 1, 1, 9},
        {"TSENG16.PCX", 800, 600, 1, 4, 10}, {"TSENG350.PCX", 640, 350, 8, 1, 11},
        {"TSENG480.PCX", 640, 480, 8, 1, 12}, {"TSENG600.PCX", 800, 600, 8, 1, 13},
    };
    std::vector<HostileFile> pictures;
    for (const Shape& s : kShapes) {
        // The picture is 96 x 48 throughout; only the resolution fields differ, and with bits and
        // planes they settle the type.
        std::vector<uint8_t> bytes = PaintPcx(Screen(s.screenWidth, s.screenHeight, 96, 48, s.bits, s.planes), Stripes);
        if (s.bits == 8) AppendEndPalette(bytes);
        pictures.push_back({s.name, std::string("a good picture of type ") + std::to_string(s.type), bytes, s.type});
    }
    return pictures;
}

}  // namespace hostile
