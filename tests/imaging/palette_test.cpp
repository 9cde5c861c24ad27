// A picture's colours and their form for each kind of adapter palette.
#include <gtest/gtest.h>
#include "colour_reduction.h"
#include "fake_devices.h"
#include "palette.h"
#include "pcx_builder.h"

namespace {

// Makes a header with the given bytes as its palette, from byte 16 on, and zeros in the rest of
// the 48. More than 48 values would run into the fields behind the palette.
std::vector<uint8_t> HeaderWithColours(std::initializer_list<uint8_t> rgb, uint8_t version = 5,
                                       uint8_t bits = 1, uint8_t planes = 4) {
    build::Fields f;
    f.version = version, f.bits = bits, f.planes = planes;
    std::vector<uint8_t> h = build::Header(f);
    // Clears what the builder put there, so an empty list gives sixteen times black, which counts
    // as one colour throughout.
    std::fill(h.begin() + 16, h.begin() + 64, 0);
    std::copy(rgb.begin(), rgb.end(), h.begin() + 16);
    return h;
}

// Reads just the header, so a whole file can be passed as well.
PictureFormat FormatOf(const std::vector<uint8_t>& header) {
    PictureFormat f;
    EXPECT_TRUE(ReadPictureFormat(header.data(), f));
    return f;
}

TEST(Palette, SixteenColoursFromTheHeaderOrTheDefault) {
    std::vector<uint8_t> h = HeaderWithColours({10, 20, 30, 40, 50, 60});
    std::vector<uint8_t> colours(768);
    // The false says that no end palette was read. The buffer has room for 256 colours, but a
    // 16-colour picture is judged by its first 48 bytes.
    SourceColours(h.data(), FormatOf(h), false, colours.data());
    EXPECT_EQ(std::vector<uint8_t>(colours.begin(), colours.begin() + 48),
              std::vector<uint8_t>(h.begin() + 16, h.begin() + 64));
    // Version 3, and one colour throughout: the EGA's default palette.
    for (const std::vector<uint8_t>& other :
         {HeaderWithColours({10, 20, 30, 40, 50, 60}, 3), HeaderWithColours({}),
          HeaderWithColours({7, 8, 9, 7, 8, 9, 7, 8, 9, 7, 8, 9, 7, 8, 9, 7, 8, 9, 7, 8, 9, 7, 8, 9,
                             7, 8, 9, 7, 8, 9, 7, 8, 9, 7, 8, 9, 7, 8, 9, 7, 8, 9, 7, 8, 9, 7, 8, 9})}) {
        SourceColours(other.data(), FormatOf(other), false, colours.data());
        EXPECT_EQ(std::vector<uint8_t>(colours.begin(), colours.begin() + 48),
                  std::vector<uint8_t>(kStandardColours, kStandardColours + 48));
    }
}

TEST(Palette, EightBitsFromTheEndPaletteOrGreyLevels) {
    build::Fields f;
    f.bits = 8, f.planes = 1, f.width = 4, f.height = 1, f.bytesPerLine = 4;
    std::vector<uint8_t> tail(769);
    tail[0] = 0x0C;
    // Neighbouring bytes differ, entry 0 being 255, 254, 253, so colours that are shifted by a
    // byte or have red and blue swapped would be noticed.
    for (int i = 0; i < 768; ++i) tail[1 + i] = uint8_t(255 - i % 256);
    std::vector<uint8_t> file = build::File(f, {1, 2, 3, 4}, tail);
    fake::OpenBytes(file);
    std::vector<uint8_t> colours(768);
    // Comes before SourceColours, which gets the same buffer with true and has to leave the end
    // palette in it as the picture's colours.
    ASSERT_TRUE(ReadEndPalette(fake::kHandle, colours.data()));
    SourceColours(file.data(), FormatOf(file), true, colours.data());
    EXPECT_EQ(std::vector<uint8_t>(colours.begin(), colours.end()),
              std::vector<uint8_t>(tail.begin() + 1, tail.end()));
    // No marker: none; a file of another version keeps grey levels too.
    file[file.size() - 769] = 0x0B;
    fake::OpenBytes(file);
    EXPECT_FALSE(ReadEndPalette(fake::kHandle, colours.data()));
    // The buffer still holds the earlier colours, so the grey levels must be written over them:
    // entry 5 becomes 5, 5, 5.
    SourceColours(file.data(), FormatOf(file), false, colours.data());
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(colours[i * 3], i);
        EXPECT_EQ(colours[i * 3 + 2], i);
    }
    // 600 bytes are fewer than the 769 of marker and palette, so there is no place for the marker
    // at all.
    fake::OpenBytes(std::vector<uint8_t>(file.begin(), file.begin() + 600));
    EXPECT_FALSE(ReadEndPalette(fake::kHandle, colours.data()));
}

TEST(Palette, VgaDacTakesSixBits) {
    std::vector<uint8_t> colours = {0, 3, 4, 255, 128, 252};
    std::vector<uint8_t> out(6);
    // The result is the number of bytes written, three for each of the two colours. The levels
    // lose their two low bits: 3 becomes 0, 4 becomes 1, 128 becomes 32, and 252 and 255 both
    // become 63.
    EXPECT_EQ(EncodePalette(PaletteKind::Vga16, 480, nullptr, colours.data(), 2, out.data()), 6);
    EXPECT_EQ(out, (std::vector<uint8_t>{0, 0, 1, 63, 32, 63}));
    // VgaLevel gives the 8-bit level that is left after six bits: full brightness has to come back
    // as 255 and not as 252.
    EXPECT_EQ(VgaLevel(255), 255);
    EXPECT_EQ(VgaLevel(4), 4);
}

TEST(Palette, EgaRegistersBy350And200Lines) {
    std::vector<uint8_t> colours(48);
    // Entry 1 bright red with 1/3 green (the EGA's 64 colours: R=3, G=1, B=0);
    // entry 2 brown as the standard colour 6.
    colours[3] = 255, colours[4] = 85, colours[5] = 0;
    colours[6] = 0xAA, colours[7] = 0x55, colours[8] = 0;
    // Filled with 0xEE so that the zeros expected below must have been written. There are 16
    // registers and the border, 17 bytes in all.
    std::vector<uint8_t> out(17, 0xEE);
    EXPECT_EQ(EncodePalette(PaletteKind::Ega, 350, nullptr, colours.data(), 16, out.data()), 17);
    // The checks up to the border still concern the first call, whose result is already in out.
    // Red 255 is level 3 and sets 0x04 and 0x20, green 85 is level 1 and sets 0x10; brown's red
    // 170 is level 2 and sets 0x04 alone.
    colours[5] = 85;  // light red exactly, for the 200 lines below
    // Bits 0-2 blue, green, red at 2/3; bits 3-5 at 1/3.
    EXPECT_EQ(out[1], 0x04 | 0x20 | 0x10);
    EXPECT_EQ(out[3], 0);
    EXPECT_EQ(out[2], 0x04 | 0x10);
    EXPECT_EQ(out[16], 0);  // border
    // 200 lines: the nearest standard colour, intensity in bit 4.
    EncodePalette(PaletteKind::Ega, 200, nullptr, colours.data(), 16, out.data());
    // Colour 12 keeps 4 in the low bits, and its 8 moves up to 16, giving 0x14. That value meant
    // brown with 350 lines, while brown is plain 6 here, so the line count decides how a register
    // is read.
    EXPECT_EQ(out[1], (12 & 7) | (12 & 8) << 1);  // light red
    EXPECT_EQ(out[2], 6);                          // brown
    EXPECT_EQ(out[0], 0);
}

TEST(Palette, CgaFromZsoftFieldsOrNearestToRgbTriples) {
    std::vector<uint8_t> colours(48);
    // ZSoft: background 9 in byte 16's high nibble, palette 1 and intensity
    // in byte 19.
    std::vector<uint8_t> zsoft = HeaderWithColours({0x90, 0, 0, 0x60}, 5, 2, 1);
    std::vector<uint8_t> out(2);
    // The first byte out is the palette number, the second the background in the low four bits
    // with 0x10 for the bright colours. Here 0x90 gives background 9, and 0x60 asks for both
    // palette 1 and intensity.
    EXPECT_EQ(EncodePalette(PaletteKind::Cga4, 200, zsoft.data(), colours.data(), 4, out.data()), 2);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 9 | 0x10);
    zsoft = HeaderWithColours({0x30, 0, 0, 0x00}, 5, 2, 1);
    EncodePalette(PaletteKind::Cga4, 200, zsoft.data(), colours.data(), 4, out.data());
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 3);
    // RGB triples near blue background and green, red, brown bright.
    std::vector<uint8_t> rgb = HeaderWithColours({0, 0, 160, 80, 250, 90, 250, 90, 80, 250, 250, 90}, 5, 2, 1);
    // The encoder gets the header and the colours separately, so both have to hold the same
    // triples. Those of entries 1 to 3 lie near light green, light red and yellow, the bright
    // palette 0, and the background lies near blue, colour 1.
    std::copy(rgb.begin() + 16, rgb.begin() + 64, colours.begin());
    EncodePalette(PaletteKind::Cga4, 200, rgb.data(), colours.data(), 4, out.data());
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 1 | 0x10);
    // Cyan, magenta, white dim on black.
    rgb = HeaderWithColours({5, 5, 5, 0, 170, 170, 170, 0, 170, 170, 170, 170}, 5, 2, 1);
    // Entries 1 to 3 are exactly the dim palette 1; the background 5, 5, 5 is nearest to black, so
    // the second byte is 0.
    std::copy(rgb.begin() + 16, rgb.begin() + 64, colours.begin());
    EncodePalette(PaletteKind::Cga4, 200, rgb.data(), colours.data(), 4, out.data());
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 0);
}

TEST(Palette, CgaTwoColoursShowTheBrighterOne) {
    std::vector<uint8_t> colours = {255, 255, 85, 0, 0, 0};
    std::vector<uint8_t> out(1);
    // The mode has one free colour on black. Entry 0 is the brighter one here, so the choice can't
    // simply be entry 1.
    EncodePalette(PaletteKind::Cga2, 200, nullptr, colours.data(), 2, out.data());
    EXPECT_EQ(out[0], 14);  // yellow
    colours = {0, 0, 0, 0, 0, 0};
    EncodePalette(PaletteKind::Cga2, 200, nullptr, colours.data(), 2, out.data());
    EXPECT_EQ(out[0], 15);  // never black on black
}

TEST(Palette, NoneWritesNothing) {
    std::vector<uint8_t> out(4, 0xEE);
    // Header and colours are null, so this kind has to return before it reads either.
    EXPECT_EQ(EncodePalette(PaletteKind::None, 480, nullptr, nullptr, 2, out.data()), 0);
    EXPECT_EQ(out[0], 0xEE);
}

// Dithering keeps an area's mean colour: a flat grey that no palette colour
// matches comes out as a mixture of its neighbours with the same mean.
TEST(Dithering, KeepsTheMeanOfAnArea) {
    const uint8_t colours[6] = {0, 0, 0, 255, 255, 255};
    std::vector<uint8_t> nearest(kColourBins);
    // The table has to be built from the same colours that DitherRow then gets, or its indexes
    // would mean other colours.
    BuildNearestTable(colours, 2, nearest.data());
    const uint16_t width = 64;
    std::vector<uint8_t> r(width, 96), g(width, 96), b(width, 96);
    // Three channels for two pixels more than the row. It is cleared once, outside the loop,
    // because the errors of one row have to reach the next.
    std::vector<int16_t> errors((width + 2) * 3, 0);
    std::vector<uint8_t> indexes(width);
    long white = 0;
    for (int row = 0; row < 64; ++row) {
        DitherRow(SourceRow{r.data(), g.data(), b.data(), nullptr}, width, colours, nearest.data(),
                  errors.data(), indexes.data());
        // Index 1 is white and 0 black, so the sum counts the white pixels: about 1542 of 4096 are
        // expected, give or take 41.
        for (uint8_t i : indexes) white += i;
    }
    // 96 / 255 of the pixels white, within a percent.
    EXPECT_NEAR(double(white) / (64 * 64), 96.0 / 255, 0.01);
}

TEST(Dithering, ExactColoursStayExact) {
    const uint8_t colours[9] = {0, 0, 0, 200, 10, 10, 10, 10, 200};
    std::vector<uint8_t> nearest(kColourBins);
    BuildNearestTable(colours, 3, nearest.data());
    // The same three colours in another order than the target's: source index 0 is target 1, 1 is
    // 2, and 2 is 0. As each match is exact, no error is left over to disturb the pixels beside
    // it.
    const uint8_t palette[9] = {200, 10, 10, 10, 10, 200, 0, 0, 0};
    std::vector<uint8_t> source = {0, 1, 2, 0, 0, 1, 1, 2};
    std::vector<int16_t> errors((8 + 2) * 3, 0);
    std::vector<uint8_t> indexes(8);
    DitherRow(SourceRow{source.data(), nullptr, nullptr, palette}, 8, colours, nearest.data(),
              errors.data(), indexes.data());
    EXPECT_EQ(indexes, (std::vector<uint8_t>{1, 2, 0, 1, 1, 2, 2, 0}));
}

TEST(ColourChoice, SixteenColoursChosenForAPictureOfSixteen) {
    // A 16-colour picture as 8 bits a pixel: the chosen 16 are its own.
    build::Fields f;
    f.bits = 8, f.planes = 1, f.width = 64, f.height = 16, f.bytesPerLine = 64;
    std::vector<uint8_t> data;
    // Sixteen bands, each four pixels wide, with the values 8, 24, 40 and so on up to 248, the
    // same in every row.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x) data.push_back(uint8_t((x / 4) * 16 + 8));
    std::vector<uint8_t> source(768);
    // Index n is the grey level n, so a pixel's value can be compared directly with a chosen
    // colour.
    for (int i = 0; i < 256; ++i) source[i * 3] = source[i * 3 + 1] = source[i * 3 + 2] = uint8_t(i);
    std::vector<uint8_t> file = build::File(f, build::EncodeStream(data));
    fake::OpenBytes(file);
    // Puts the reading position behind the 128-byte header, at the start of the encoded pixels,
    // before TargetColours gets the handle.
    SeekSource(fake::kHandle, 128, 0);
    PictureFormat format = FormatOf(file);
    Surface s = fake::SurfaceOf(7);
    std::vector<uint8_t> colours(768), work(16000);
    ASSERT_EQ(TargetColours(fake::kHandle, format, s, source.data(), colours.data(), work.data(), 16000), 0);
    std::vector<int> found;
    for (int i = 0; i < 16; ++i) found.push_back(colours[i * 3]);
    // The order in which the colours are chosen is left open, so they are sorted before the
    // comparison. The expected values go through VgaLevel because the chosen colours are limited
    // to what the DAC can show.
    std::sort(found.begin(), found.end());
    for (int i = 0; i < 16; ++i) EXPECT_EQ(found[i], VgaLevel(uint8_t(i * 16 + 8))) << i;
}

}  // namespace
