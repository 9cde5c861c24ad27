// The decoder on hand-made files: runs across planes and lines, padding,
// encoding 0, truncation, clipping, and headers meant to break it.
#include <gtest/gtest.h>
#include "fake_devices.h"
#include "pcx_builder.h"
#include "pcx_decoder.h"

namespace {

using build::Fields;

// The index a picture pixel has in the decoded stream, from the format
// alone.
uint8_t StreamIndex(const std::vector<uint8_t>& stream, const Fields& f, int px, int py) {
    // A row of the stream is all its planes one after another, each bytesPerLine long, padding
    // included.
    size_t line = size_t(py) * f.planes * f.bytesPerLine;
    int bit = px * f.bits;
    uint8_t index = 0;
    for (int p = 0; p < f.planes; ++p) {
        uint8_t byte = stream[line + p * f.bytesPerLine + bit / 8];
        // The first pixel of a byte lies in its highest bits: with 1 bit, px = 3 is shifted down
        // by 8 - 1 - 3 = 4. Plane p then supplies the bits from p * bits upwards, so a pixel set
        // in planes 0 and 2 has index 5.
        index |= uint8_t(((byte >> (8 - f.bits - bit % 8)) & ((1 << f.bits) - 1)) << (p * f.bits));
    }
    return index;
}

// A stream with long repeats, so that runs cross plane and line ends.
std::vector<uint8_t> Stream(const Fields& f, uint32_t seed) {
    // The size counts padding bytes too, so they hold pseudo-random values like the pixels and
    // would show up if they were drawn.
    std::vector<uint8_t> s(size_t(f.height) * f.planes * f.bytesPerLine);
    uint8_t value = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Unsigned arithmetic wraps, so a seed gives the same stream on each run and a failure can
        // be repeated.
        seed = seed * 1103515245u + 12345u;
        // The value changes only when the remainder is 0, about one step in five; otherwise the
        // last byte repeats and builds a run.
        if ((seed >> 16) % 5 == 0) value = uint8_t(seed >> 24);
        s[i] = value;
    }
    return s;
}

// Runs of the encoded data that go over a multiple of `every` bytes.
int RunsCrossing(const std::vector<uint8_t>& encoded, size_t every) {
    // The position counted here is in expanded bytes, not encoded ones. With every = 2, a run of
    // three starting at byte 1 ends at byte 3; 1 / 2 and 3 / 2 differ, so it crosses. A literal is
    // one byte and cannot cross.
    int crossing = 0;
    size_t at = 0;
    for (size_t i = 0; i < encoded.size(); ++i) {
        size_t n = 1;
        if (encoded[i] >= 0xC0) {
            n = encoded[i] & 0x3F;
            ++i;
            if (at / every != (at + n - 1) / every) ++crossing;
        }
        at += n;
    }
    return crossing;
}

struct Drawn {
    int16_t result;
    std::vector<uint8_t> work;
};

// Opens the file, sets up a screen of the given type filled with fill, and draws once. The work
// area is allocated at exactly the size DrawPicture is told. A test that must change the fake file
// after opening it cannot use this helper, because the opening and the drawing happen in one call.
Drawn Draw(const std::vector<uint8_t>& file, int16_t type, uint16_t x = 0, uint16_t y = 0,
           uint16_t workBytes = 16000, uint8_t fill = 0) {
    fake::OpenBytes(file);
    Surface s = fake::SurfaceOf(type);
    fake::NewScreen(s, fill);
    Drawn d{0, std::vector<uint8_t>(workBytes)};
    d.result = DrawPicture(fake::kHandle, s, x, y, d.work.data(), workBytes);
    // Checked on each call, whatever the result, so tests that only look at the result code also
    // catch forbidden writes. The message is evaluated only on failure, so an empty list is not
    // indexed.
    EXPECT_TRUE(fake::TheScreen().violations.empty()) << fake::TheScreen().violations[0];
    return d;
}

// Compares the first rows of the picture, standing at x, y on the screen, with the stream. The
// ASSERT leaves only this helper at the first wrong pixel; the calling test goes on.
void ExpectPicture(const std::vector<uint8_t>& stream, const Fields& f, uint16_t x, uint16_t y,
                   int rows) {
    const fake::Screen& screen = fake::TheScreen();
    for (int py = 0; py < rows; ++py)
        for (int px = 0; px < f.width; ++px) {
            // Pitch * 8 / bitsPerPixel is the number of pixels across the screen. Pixels beyond
            // either edge have no place in memory and are skipped, which lets clipped pictures use
            // the same check.
            if (x + px >= screen.pitch * 8 / screen.bitsPerPixel || y + py >= screen.height) continue;
            ASSERT_EQ(screen.Index(uint16_t(x + px), uint16_t(y + py)), StreamIndex(stream, f, px, py))
                << "pixel " << px << "," << py;
        }
}

TEST(Decoder, RunsCrossPlaneAndLineEnds) {
    // The longest run allowed changes where runs begin and end against the row ends, so the
    // decoder has to stop and resume inside runs of different lengths.
    for (int longest : {63, 7, 2}) {
        SCOPED_TRACE(longest);
        Fields f;  // 16 x 2, 4 planes of 2 bytes
        f.height = 9;
        std::vector<uint8_t> stream = Stream(f, 7);
        std::vector<uint8_t> encoded = build::EncodeStream(stream, size_t(longest));
        // The fixture does hold runs that cross a plane end and a line end.
        ASSERT_GT(RunsCrossing(encoded, f.bytesPerLine), 0);
        // A line is 4 * 2 = 8 bytes here. Each line end is a plane end too, but not the other way
        // round, so this is the stricter condition.
        ASSERT_GT(RunsCrossing(encoded, size_t(f.bytesPerLine) * f.planes), 0);
        Drawn d = Draw(build::File(f, encoded), 7);
        EXPECT_EQ(d.result, 0);
        ExpectPicture(stream, f, 0, 0, f.height);
    }
}

TEST(Decoder, OneRunOverSeveralLines) {
    Fields f;
    // Six lines of 10 bytes make 60. The run of 59 stops one byte short of the last line's end, so
    // the final literal must land in the last pixel.
    f.bits = 8, f.planes = 1, f.width = 10, f.bytesPerLine = 10, f.height = 6;
    std::vector<uint8_t> stream(60, 0x42);
    stream[59] = 0x07;
    // 0xC0 | 59: one run over six lines, then the last byte.
    Drawn d = Draw(build::File(f, {0xC0 | 59, 0x42, 0x07}), 8, 0, 0, 16000, 0x99);
    EXPECT_EQ(d.result, 0);
    ExpectPicture(stream, f, 0, 0, 6);
    // Column 10 is the first one right of the picture and must keep the fill value.
    EXPECT_EQ(fake::TheScreen().Index(10, 0), 0x99);
}

TEST(Decoder, PaddingOfAWiderLineIsDropped) {
    struct Case {
        int16_t type;
        Fields f;
    };
    Fields odd8;  // 5 pixels of 8 bits in 7 bytes: two padding bytes
    odd8.bits = 8, odd8.planes = 1, odd8.width = 5, odd8.height = 4, odd8.bytesPerLine = 7;
    Fields odd1;  // 13 pixels in 5 bytes a plane: 3 padding bits, 3 padding bytes
    odd1.width = 13, odd1.height = 3, odd1.bytesPerLine = 5;
    Fields odd2;  // 2 bits, 7 pixels in 3 bytes
    odd2.bits = 2, odd2.planes = 1, odd2.width = 7, odd2.height = 5, odd2.bytesPerLine = 3;
    for (const Case& c : {Case{8, odd8}, Case{7, odd1}, Case{0, odd2}}) {
        SCOPED_TRACE(c.type);
        std::vector<uint8_t> stream = Stream(c.f, 3);
        // The fill of FFh tells bytes the decoder left alone from padding bits it cleared to 0.
        Drawn d = Draw(build::File(c.f, build::EncodeStream(stream)), c.type, 0, 0, 16000, 0xFF);
        EXPECT_EQ(d.result, 0);
        ExpectPicture(stream, c.f, 0, 0, c.f.height);
        // Right of the picture: the padding bits of its last byte are 0, the
        // bytes after it are never written.
        const fake::Screen& s = fake::TheScreen();
        uint16_t perByte = uint16_t(8 / s.bitsPerPixel);
        // The width rounded up to a whole screen byte: 13 pixels at 8 to a byte end at 16, and 7
        // at 4 to a byte end at 8. With one pixel to a byte, end equals the width and the loop
        // over padding bits has nothing to check.
        uint16_t end = uint16_t((c.f.width + perByte - 1) / perByte * perByte);
        for (uint16_t y = 0; y < c.f.height; ++y) {
            for (uint16_t x = c.f.width; x < end; ++x) EXPECT_EQ(s.Index(x, y), 0) << x;
            EXPECT_EQ(s.memory[0][y * s.pitch + end / perByte], 0xFF);
        }
    }
}

// Empty runs (C0h and a value) give no bytes: a row of them reaches past
// what one read brought in.
TEST(Decoder, EmptyRunsGiveNothing) {
    Fields f;
    f.bits = 8, f.planes = 1, f.width = 320, f.height = 3, f.bytesPerLine = 320;
    std::vector<uint8_t> stream = Stream(f, 8);
    // Bytes below C0h stand for themselves, so the stream can serve as encoded data without going
    // through the encoder.
    for (uint8_t& b : stream) b &= 0x7F;  // literals only
    std::vector<uint8_t> data(stream.begin(), stream.begin() + 320);
    // These 1200 bytes lie between row 0 and row 1 and expand to nothing; the decoder must keep
    // reading until it has the bytes of row 1.
    for (int i = 0; i < 600; ++i) data.insert(data.end(), {0xC0, 0x55});
    data.insert(data.end(), stream.begin() + 320, stream.end());
    Drawn d = Draw(build::File(f, data), 8, 0, 0, 2048);
    EXPECT_EQ(d.result, 0);
    ExpectPicture(stream, f, 0, 0, 3);
}

TEST(Decoder, EncodingZeroIsTakenAsItStands) {
    Fields f;
    f.bits = 8, f.planes = 1, f.width = 6, f.height = 2, f.bytesPerLine = 6, f.encoding = 0;
    // Most of these bytes would be run flags in an encoded file. Read that way, the first pair,
    // C0h FFh, would be an empty run and vanish; here they are the first two pixels.
    std::vector<uint8_t> stream = {0xC0, 0xFF, 0x3F, 0xC1, 0x00, 0xC5, 0xC2, 0x01, 0x02, 0xFF, 0xFF, 0xC0};
    Drawn d = Draw(build::File(f, stream), 8);
    EXPECT_EQ(d.result, 0);
    ExpectPicture(stream, f, 0, 0, 2);
}

TEST(Decoder, TruncatedFileEndsTheDrawingWhereTheDataEnds) {
    Fields f;
    f.bits = 8, f.planes = 1, f.width = 20, f.height = 10, f.bytesPerLine = 20;
    std::vector<uint8_t> stream(200);
    for (size_t i = 0; i < stream.size(); ++i) stream[i] = uint8_t(i % 7);  // no runs
    // Four rows and a half; and once more with a run flag as the last byte.
    std::vector<uint8_t> data(stream.begin(), stream.begin() + 90);
    // 90 bytes are four rows of 20 and ten bytes of the fifth. The flag C5h promises five bytes
    // but has no value after it, so it must add nothing.
    for (bool danglingFlag : {false, true}) {
        std::vector<uint8_t> cut = data;
        if (danglingFlag) cut.push_back(0xC5);
        Drawn d = Draw(build::File(f, cut), 8, 0, 0, 16000, 0xEE);
        // The result reports the missing data, yet the rows drawn before it stay on the screen.
        EXPECT_EQ(d.result, -3);
        ExpectPicture(stream, f, 0, 0, 4);
        // The half row counts as missing: row 4 keeps the fill from its first pixel on.
        for (uint16_t y = 4; y < 10; ++y)
            for (uint16_t x = 0; x < 20; ++x) ASSERT_EQ(fake::TheScreen().Index(x, y), 0xEE);
    }
}

TEST(Decoder, ReadFailureEndsTheDrawing) {
    Fields f;
    f.bits = 8, f.planes = 1, f.width = 300, f.height = 100, f.bytesPerLine = 300;
    std::vector<uint8_t> stream = Stream(f, 5);
    fake::OpenBytes(build::File(f, build::EncodeStream(stream)));
    // Set after OpenBytes and before the drawing, which is why this test does not go through Draw.
    fake::TheFile().failAtRead = 2;
    Surface s = fake::SurfaceOf(8);
    fake::NewScreen(s);
    std::vector<uint8_t> work(2048);
    EXPECT_EQ(DrawPicture(fake::kHandle, s, 0, 0, work.data(), 2048), -3);
    // Some rows but not all: the data read before the failure is drawn, and the drawing then
    // stops. The picture is 30000 bytes before encoding against a work area of 2048.
    EXPECT_LT(fake::TheScreen().rowsWritten, 100);
    EXPECT_GT(fake::TheScreen().rowsWritten, 0);
}

TEST(Decoder, LargerPictureIsCutAtTheScreenEdge) {
    Fields f;
    f.bits = 8, f.planes = 1, f.width = 401, f.height = 250, f.bytesPerLine = 402;
    std::vector<uint8_t> stream = Stream(f, 11);
    Drawn d = Draw(build::File(f, build::EncodeStream(stream)), 8);
    // Being cut is not an error. The screen shows 320 x 200 of the 401 x 250 pixels, so each row
    // has 81 pixels and a padding byte to pass over before the next one starts.
    EXPECT_EQ(d.result, 0);
    ExpectPicture(stream, f, 0, 0, 200);
    EXPECT_EQ(fake::TheScreen().rowsWritten, 200);
    // Planar and mono likewise.
    Fields p;
    // 125 bytes hold exactly 1000 pixels, so this picture has no padding; only the 640 x 480
    // screen limits it.
    p.width = 1000, p.height = 700, p.bytesPerLine = 125;
    stream = Stream(p, 12);
    d = Draw(build::File(p, build::EncodeStream(stream)), 7);
    EXPECT_EQ(d.result, 0);
    ExpectPicture(stream, p, 0, 0, 480);
}

TEST(Decoder, SmallerPictureStandsAtXY) {
    struct Case {
        int16_t type;
        uint8_t bits, planes;
        uint16_t x, y;
    };
    // Byte-aligned and not: 3 and 5 pixels into a byte go the repacking way.
    for (const Case& c : {Case{8, 8, 1, 37, 11}, Case{7, 1, 4, 64, 100}, Case{7, 1, 4, 3, 5},
                          Case{0, 2, 1, 5, 2}, Case{6, 1, 1, 630, 470}, Case{13, 8, 1, 790, 590}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.x << "," << c.y);
        Fields f;
        f.bits = c.bits, f.planes = c.planes, f.width = 21, f.height = 17;
        // The fewest bytes that hold 21 pixels, with no rounding to an even count: 3 for 1 bit, 6
        // for 2 bits and 21 for 8 bits.
        f.bytesPerLine = uint16_t((21 * c.bits + 7) / 8);
        std::vector<uint8_t> stream = Stream(f, 21);
        Drawn d = Draw(build::File(f, build::EncodeStream(stream)), c.type, c.x, c.y, 16000, 0);
        EXPECT_EQ(d.result, 0);
        // The last two cases also run over the right and bottom edges: 630 + 21 is past 640 and
        // 470 + 17 past 480. The pixels beyond are skipped in the comparison.
        ExpectPicture(stream, f, c.x, c.y, f.height);
        // Nothing above or left of it, nor below it.
        const fake::Screen& s = fake::TheScreen();
        // Samples every third column of the whole screen, the part right of the picture included.
        // Where x is not byte-aligned, this also covers pixels sharing a byte with the picture's
        // edge.
        for (uint16_t y = 0; y < s.height; ++y)
            for (uint16_t x = 0; x < s.pitch * 8 / s.bitsPerPixel; x += 3) {
                bool inside = x >= c.x && x < c.x + 21 && y >= c.y && y < c.y + 17;
                if (!inside) ASSERT_EQ(s.Index(x, y), 0) << x << "," << y;
            }
    }
}

TEST(Decoder, PictureOutsideTheScreenDrawsNothing) {
    Fields f;
    std::vector<uint8_t> file = build::File(f, build::EncodeStream(Stream(f, 1)));
    // Columns end at 639 and rows at 479, so these are the first positions wholly outside. Drawing
    // nothing still counts as success.
    EXPECT_EQ(Draw(file, 7, 640, 0).result, 0);
    EXPECT_EQ(Draw(file, 7, 0, 480).result, 0);
    EXPECT_EQ(fake::TheScreen().rowsWritten, 0);
}

// One damaged header: change edits the 128 header bytes in place, and result is what DrawPicture
// must return when the work area is large enough. A plain function pointer is enough as the
// lambdas capture nothing.
struct Hostile {
    const char* what;
    void (*change)(std::vector<uint8_t>& header);
    int16_t result;
};

void Word(std::vector<uint8_t>& h, size_t at, uint16_t v) { build::PutWord(h, at, v); }

// The results follow from the base picture of 64 x 64 with 4 planes of 8 bytes, 2048 bytes in all.
// Impossible fields give -5. Fields that are possible but ask for more than the data holds give
// -3: 65535 bytes per line needs 262140 bytes for one row, and Ymax 65535 asks for rows after the
// 64 present. One byte per line needs only 256 bytes, so that succeeds with 0.
constexpr Hostile kHostile[] = {
    {"bytes per line 0", [](std::vector<uint8_t>& h) { Word(h, 0x42, 0); }, -5},
    {"bytes per line 1", [](std::vector<uint8_t>& h) { Word(h, 0x42, 1); }, 0},
    {"bytes per line 65535", [](std::vector<uint8_t>& h) { Word(h, 0x42, 65535); }, -3},
    {"planes 0", [](std::vector<uint8_t>& h) { h[0x41] = 0; }, -5},
    {"planes 255", [](std::vector<uint8_t>& h) { h[0x41] = 255; }, -5},
    {"planes 2 of 8 bits", [](std::vector<uint8_t>& h) { h[0x41] = 2, h[3] = 8; }, -5},
    {"bits 0", [](std::vector<uint8_t>& h) { h[3] = 0; }, -5},
    {"bits 3", [](std::vector<uint8_t>& h) { h[3] = 3; }, -5},
    {"bits 16", [](std::vector<uint8_t>& h) { h[3] = 16; }, -5},
    {"Xmin > Xmax", [](std::vector<uint8_t>& h) { Word(h, 4, 700), Word(h, 8, 5); }, -5},
    {"Ymin > Ymax", [](std::vector<uint8_t>& h) { Word(h, 6, 9), Word(h, 10, 2); }, -5},
    {"65535 x 65535", [](std::vector<uint8_t>& h) { Word(h, 8, 65535), Word(h, 10, 65535); }, -3},
    {"Ymax 65535", [](std::vector<uint8_t>& h) { Word(h, 10, 65535); }, -3},
    {"Xmin = Xmax = 65535", [](std::vector<uint8_t>& h) { Word(h, 4, 65535), Word(h, 8, 65535); }, 0},
    {"8 bits, 4 planes, 65535 bytes", [](std::vector<uint8_t>& h) { h[3] = 8, Word(h, 0x42, 65535); }, -3},
    {"not 0Ah", [](std::vector<uint8_t>& h) { h[0] = 0x0B; }, -5},
};

TEST(Decoder, HostileHeadersNeverWriteOutsideTheBuffersOrTheScreen) {
    Fields f;
    f.width = 64, f.height = 64, f.bytesPerLine = 8;
    std::vector<uint8_t> stream = Stream(f, 9);
    std::vector<uint8_t> data = build::EncodeStream(stream);
    for (const Hostile& h : kHostile) {
        // These types cover each memory model in the table: CGA interleave, planar, chain-4,
        // Hercules and banked, with planar twice.
        for (int16_t type : {0, 2, 7, 8, 9, 13}) {
            for (uint16_t work : {16000, 2048}) {
                SCOPED_TRACE(testing::Message() << h.what << ", type " << type << ", work " << work);
                std::vector<uint8_t> file = build::File(f, data);
                std::vector<uint8_t> header(file.begin(), file.begin() + 128);
                h.change(header);
                // Only the header is replaced; the image data stays as encoded for the undamaged
                // fields.
                std::copy(header.begin(), header.end(), file.begin());
                int16_t result = Draw(file, type, 0, 0, work).result;
                // The small area may be refused with -2 when the claimed rows do not fit in it.
                // The large one must give the listed result, so -2 is not accepted there.
                if (work == 16000 || result != -2) EXPECT_EQ(result, h.result);
            }
        }
    }
}

TEST(Decoder, ShortFilesAndWorkAreas) {
    Fields f;
    std::vector<uint8_t> file = build::File(f, build::EncodeStream(Stream(f, 2)));
    fake::OpenBytes(std::vector<uint8_t>(file.begin(), file.begin() + 100));
    Surface s = fake::SurfaceOf(7);
    fake::NewScreen(s);
    std::vector<uint8_t> work(2048);
    // 100 bytes are less than the 128-byte header, so the file is no PCX. The call after this one
    // uses the same file with a 100-byte area and must give -2, so the area's size is judged
    // before the header.
    EXPECT_EQ(DrawPicture(fake::kHandle, s, 0, 0, work.data(), 2048), -5);
    // An area that cannot hold the header, or rows and a read buffer.
    EXPECT_EQ(DrawPicture(fake::kHandle, s, 0, 0, work.data(), 100), -2);
    Fields wide;
    wide.bits = 8, wide.planes = 1, wide.width = 800, wide.height = 2, wide.bytesPerLine = 800;
    fake::OpenBytes(build::File(wide, build::EncodeStream(Stream(wide, 2))));
    s = fake::SurfaceOf(13);
    fake::NewScreen(s);
    // The header fits in 900 bytes, but a row of 800 leaves only 100 for reading, which is too
    // little.
    EXPECT_EQ(DrawPicture(fake::kHandle, s, 0, 0, work.data(), 900), -2);
}

TEST(Decoder, ReadsTheFileInWholeBuffers) {
    Fields f;
    f.bits = 8, f.planes = 1, f.width = 640, f.height = 480, f.bytesPerLine = 640;
    std::vector<uint8_t> stream = Stream(f, 4);
    std::vector<uint8_t> file = build::File(f, build::EncodeStream(stream));
    for (uint16_t work : {2048, 16000}) {
        Draw(file, 12, 0, 0, work);
        // What is left for file data after one row of 640 bytes and the slack.
        uint16_t buffer = uint16_t(work - 640 - kExpandSlack);
        // One read for the header, then the data divided by buffer - 1 and rounded up, which
        // allows each read to bring one byte less than the buffer holds. With 1000 data bytes and
        // a buffer of 101 this is 1 + 1099 / 100 = 11.
        size_t expected = 1 + (file.size() - 128 + buffer - 2) / (buffer - 1);
        EXPECT_LE(size_t(fake::TheFile().reads), expected + 1) << work;
        // No read can bring more than a full buffer, so fewer reads than this would mean that data
        // was skipped.
        EXPECT_GE(size_t(fake::TheFile().reads), (file.size() - 128) / buffer) << work;
    }
}

}  // namespace
