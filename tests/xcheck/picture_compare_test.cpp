#include "picture_compare.h"

#include <gtest/gtest.h>

using namespace xcheck;

namespace {
Picture Filled(uint32_t w, uint32_t h, uint8_t r, uint8_t g, uint8_t b) {
    Picture p = Blank(w, h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            p.At(x, y)[0] = r;
            p.At(x, y)[1] = g;
            p.At(x, y)[2] = b;
        }
    return p;
}
}  // namespace

// A 6-bit level v comes out as v << 2 | v >> 4 in one emulator, v * 255 / 63
// rounded in another, v << 2 plus twice its low bit in a third.
TEST(PictureCompare, EveryExpansionOfOneLevelIsTheSameAndTheNextLevelIsNot) {
    for (int v = 0; v < 64; ++v) {
        uint8_t shifted = uint8_t(v << 2 | v >> 4);
        uint8_t scaled = uint8_t((v * 255 + 31) / 63);
        uint8_t lowBit = uint8_t(v << 2 | (v & 1) << 1 | (v & 1));
        EXPECT_TRUE(SameLevel(shifted, scaled)) << v;
        EXPECT_TRUE(SameLevel(shifted, lowBit)) << v;
        if (v < 63) EXPECT_FALSE(SameLevel(scaled, uint8_t(((v + 1) * 255 + 31) / 63))) << v;
    }
}

TEST(PictureCompare, OneDifferingPixelIsCountedAndPlaced) {
    Picture a = Filled(8, 4, 0xFF, 0x55, 0x00);
    Picture b = Filled(8, 4, 0xFC, 0x57, 0x03);
    EXPECT_EQ(Compare(a, b).pixels, 0u);
    b.At(5, 2)[1] = 0x58;  // next level of green
    Difference d = Compare(a, b);
    EXPECT_EQ(d.pixels, 1u);
    EXPECT_EQ(d.firstX, 5u);
    EXPECT_EQ(d.firstY, 2u);
    Picture diff = DiffPicture(a, b);
    EXPECT_EQ(diff.width, 24u);
    EXPECT_EQ(diff.At(16 + 5, 2)[0], 255);
    EXPECT_EQ(diff.At(16 + 4, 2)[0], 0xFF / 4);
}

TEST(PictureCompare, DoubledShotIsSampledAtTheModeSize) {
    Picture shot = Blank(640, 400);
    shot.At(2, 0)[0] = shot.At(3, 0)[0] = shot.At(2, 1)[0] = shot.At(3, 1)[0] = 200;
    Sampled s = SampleAtModeSize(shot, 320, 200);
    ASSERT_TRUE(s.ok) << s.problem;
    EXPECT_EQ(s.picture.width, 320u);
    EXPECT_EQ(s.picture.At(1, 0)[0], 200);
    EXPECT_EQ(s.picture.At(0, 0)[0], 0);
    // Only lines doubled (640x200 shown as 640x400).
    EXPECT_TRUE(SampleAtModeSize(shot, 640, 200).ok);
}

// An emulator whose doubled pixels disagree (an odd pixel showing its
// neighbour) must not pass as a picture of the mode.
TEST(PictureCompare, BlockOfTwoColoursOrOddSizeIsRefused) {
    Picture shot = Blank(640, 400);
    shot.At(3, 0)[2] = 9;
    Sampled s = SampleAtModeSize(shot, 320, 200);
    EXPECT_FALSE(s.ok);
    EXPECT_NE(s.problem.find("(1,0)"), std::string::npos) << s.problem;
    EXPECT_FALSE(SampleAtModeSize(Blank(720, 400), 640, 350).ok);
}

// A 16-bit surface keeps five bits of red and blue: the low level bit of
// those is lost, green keeps all six.
TEST(PictureCompare, Rgb565KeepsFiveBitsOfRedAndBlue) {
    auto expand5 = [](int v) { int r5 = (v << 2) >> 3; return uint8_t(r5 << 3 | r5 >> 2); };
    for (int v = 0; v < 64; ++v) {
        uint8_t exact = uint8_t((v * 255 + 31) / 63);
        uint8_t sixteen[3] = {expand5(v), exact, expand5(v)};
        uint8_t full[3] = {exact, exact, exact};
        EXPECT_TRUE(SamePixel(sixteen, full, Depth::Rgb565)) << v;
        if ((v & 1) == 0 && v < 62) {
            uint8_t twoUp = uint8_t(((v + 2) * 255 + 31) / 63);
            uint8_t otherRed[3] = {twoUp, exact, exact};
            EXPECT_FALSE(SamePixel(sixteen, otherRed, Depth::Rgb565)) << v;
        }
        if (v < 63) {
            uint8_t nextGreen[3] = {exact, uint8_t(((v + 1) * 255 + 31) / 63), exact};
            EXPECT_FALSE(SamePixel(sixteen, nextGreen, Depth::Rgb565)) << v;
        }
    }
}
