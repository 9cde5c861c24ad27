// Every test picture decoded onto the surface of the type it gets, compared
// with its encoder's own decode: pixel for pixel where the type shows the
// picture's colours, by colour error where the kit converts it.
#include <cmath>
#include <gtest/gtest.h>
#include "colour_reduction.h"
#include "fake_devices.h"
#include "palette.h"
#include "picture_files.h"
#include "reference_check.h"

namespace {

struct Decoded {
    int16_t type;
    int16_t result;
    std::vector<uint8_t> file;
    PictureFormat format;
};

// The type GLANCE would show the file in on a VGA without a Super VGA chip,
// drawn onto that type's screen.
Decoded DecodeForVga(const pictures::Entry& e, int16_t chipType = -1) {
    Decoded d;
    d.file = pictures::ReadFile(pictures::Path(e.file));
    d.type = chipType >= 0 ? chipType : int16_t(e.type[0] == -6 ? 7 : e.type[0]);
    EXPECT_TRUE(ReadPictureFormat(d.file.data(), d.format));
    if (chipType < 0)
        d.type = TypeForDepth(d.type, d.format.bitsPerPixel, d.format.planes, d.format.width,
                              d.format.height, 7, 0);
    fake::OpenBytes(d.file);
    Surface s = fake::SurfaceOf(d.type);
    fake::NewScreen(s);
    std::vector<uint8_t> work(16000);
    d.result = DrawPicture(fake::kHandle, s, 0, 0, work.data(), 16000);
    EXPECT_TRUE(fake::TheScreen().violations.empty());
    return d;
}

const pictures::Rgb& Reference(const std::vector<pictures::Entry>& all, const pictures::Entry& e,
                               pictures::Rgb& holder) {
    holder = pictures::ReadPnm(pictures::Path(reference::Source(all, e).reference));
    return holder;
}

TEST(PictureDecode, IndexesMatchTheEncodersDecodes) {
    std::vector<pictures::Entry> all = pictures::List();
    int compared = 0;
    for (const pictures::Entry& e : all) {
        Decoded d = DecodeForVga(e);
        Surface s = fake::SurfaceOf(d.type);
        if (NeedsReduction(d.format, s)) continue;  // the next test's
        SCOPED_TRACE(e.file + " as type " + std::to_string(d.type));
        EXPECT_EQ(d.result, 0);
        reference::Result r = reference::Compare(all, e, s, 0, 0, [](int x, int y) {
            return fake::TheScreen().Index(uint16_t(x), uint16_t(y));
        });
        EXPECT_EQ(r.wrong, 0) << r.first;
        EXPECT_GT(r.compared, 0);
        ++compared;
    }
    EXPECT_GE(compared, 30);
}

// True colour, and 8-bit pictures the display has no 256-colour type for,
// are converted: the colours on screen stay near the reference's on
// average (dithering keeps the mean colour of an area).
TEST(PictureDecode, ConvertedPicturesStayCloseToTheReference) {
    std::vector<pictures::Entry> all = pictures::List();
    struct Case {
        const char* file;
        int16_t type;       // -1: the type GLANCE would choose on a plain VGA
        double meanError;   // at most, per channel, over 4x4 blocks
    };
    for (const Case& c : {Case{"T24.PCX", -1, 6}, Case{"A32.PCX", -1, 6}, Case{"T24N.PCX", -1, 12},
                          Case{"T24S.PCX", 13, 6}, Case{"D12.PCX", 7, 12}, Case{"D08.PCX", 2, 24},
                          Case{"T24N.PCX", 6, 40}, Case{"D07.PCX", 9, 60}}) {
        const pictures::Entry* e = pictures::Find(all, c.file);
        ASSERT_NE(e, nullptr);
        Decoded d = DecodeForVga(*e, c.type);
        Surface s = fake::SurfaceOf(d.type);
        SCOPED_TRACE(std::string(c.file) + " as type " + std::to_string(d.type));
        ASSERT_TRUE(NeedsReduction(d.format, s));
        EXPECT_EQ(d.result, 0);
        pictures::Rgb holder;
        const pictures::Rgb& ref = Reference(all, *e, holder);
        // The colours the screen shows for its indexes.
        std::vector<uint8_t> shown(768);
        std::vector<uint8_t> source(768);
        std::vector<uint8_t> work(16000);
        bool found = d.format.bitsPerPixel == 8 && ReadEndPalette(fake::kHandle, source.data());
        SourceColours(d.file.data(), d.format, found, source.data());
        SeekSource(fake::kHandle, 128, 0);
        ASSERT_EQ(TargetColours(fake::kHandle, d.format, s, source.data(), shown.data(), work.data(), 16000), 0);
        const int w = std::min<int>(ref.width, s.width) / 4 * 4, h = std::min<int>(ref.height, s.height) / 4 * 4;
        double total = 0;
        int blocks = 0;
        for (int by = 0; by < h; by += 4)
            for (int bx = 0; bx < w; bx += 4) {
                for (int ch = 0; ch < 3; ++ch) {
                    int want = 0, got = 0;
                    for (int y = by; y < by + 4; ++y)
                        for (int x = bx; x < bx + 4; ++x) {
                            want += ref.At(x, y)[ch];
                            uint8_t index = fake::TheScreen().Index(uint16_t(x), uint16_t(y));
                            got += s.bitsPerPixel * s.planes == 1 ? index * 255 : shown[index * 3 + ch];
                        }
                    total += std::abs(want - got) / 16.0;
                }
                ++blocks;
            }
        double mean = total / (blocks * 3);
        EXPECT_LT(mean, c.meanError);
        RecordProperty(c.file, std::to_string(mean));
    }
}

}  // namespace
