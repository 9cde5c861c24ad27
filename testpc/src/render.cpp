/*
 * Turns the display of the machine into an image in stages: palette indexes with a colour table,
 * then packed RGB bytes, then a PNG file. ScreenPicture asks the adapter first and has the
 * character cells drawn here only when the adapter reports no graphics. VisibleVideo makes a
 * similar choice for address ranges, taking an empty graphics list to mean text.
 */
#include "render.h"

#include <png.h>

#include <cstdio>
#include <stdexcept>

#include "impl.h"
#include "video/colours.h"

namespace testpc {
namespace {

constexpr int kCellWidth = 8, kCellHeight = 16;

void Put(IndexFrame& f, int x, int y, uint8_t index) { f.pixels[size_t(y) * f.width + x] = index; }

struct CellLook {
    uint8_t fg, bg;  // text colour numbers
    bool underline;
};

// Monochrome adapters know only normal, intense, reverse, underline and blank.
CellLook MonoLook(uint8_t attr) {
    bool intense = attr & 0x08;
    // The mask leaves out bits 3 and 7, so 70h, 78h and F0h all count as reverse, and 00h, 08h,
    // 80h and 88h as blank.
    if ((attr & 0x77) == 0x70) return {0, 7, false};
    if ((attr & 0x77) == 0x00) return {0, 0, false};
    // Underline depends on the low three bits alone: 09h gives colour 15 underlined, 07h gives
    // colour 7 without a line.
    return {uint8_t(intense ? 15 : 7), 0, (attr & 0x07) == 0x01};
}

void TextPicture(const Machine::Impl& m, Picture& picture) {
    const int rows = m.Rows(), cols = m.Columns();
    const bool mono = m.bda.Byte(bda::kVideoMode) == 7;
    IndexFrame& img = picture.frame;
    img.width = cols * kCellWidth;
    img.height = rows * kCellHeight;
    img.pixels.assign(size_t(img.width) * img.height, 0);
    // With video disabled the cells are still drawn as indexes, but every colour is black.
    for (int i = 0; i < 16; ++i) picture.colours[size_t(i)] = m.video->VideoEnabled() ? TextColour(i) : 0;
    const uint8_t page = m.bda.Byte(bda::kActivePage);
    const uint32_t base = Machine::Impl::Lin(m.TextSegment(), 0) + m.video->TextOrigin();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // A cell is two bytes, character then attribute: row 1, column 2 of an 80-column
            // screen lies (80 + 2) * 2 = 164 bytes past the base.
            uint32_t at = base + uint32_t((r * cols + c) * 2);
            uint16_t cell = uint16_t(m.Rb(at) | (m.Rb(at + 1) << 8));
            uint8_t ch = uint8_t(cell), attr = uint8_t(cell >> 8);
            // In colour, 1Fh gives text colour 15 on background 1; bit 7 is dropped, so it neither
            // blinks nor brightens.
            CellLook look = mono ? MonoLook(attr) : CellLook{uint8_t(attr & 15), uint8_t((attr >> 4) & 7), false};
            const uint8_t* glyph = Glyph(ch);
            for (int y = 0; y < kCellHeight; ++y) {
                uint8_t bits = glyph[y];
                if (look.underline && y == kCellHeight - 1) bits = 0xFF;
                for (int x = 0; x < kCellWidth; ++x)
                    Put(img, c * kCellWidth + x, r * kCellHeight + y, (bits & (0x80 >> x)) ? look.fg : look.bg);
            }
        }
    }
    // The hardware cursor. Colour text modes take the shape in 8-line CGA terms
    // (native on a CGA, emulated by the EGA/VGA BIOS); mode 7 in 14-line MDA terms.
    uint16_t pos = m.bda.Cursor(page);
    int crow = pos >> 8, ccol = pos & 0xFF;
    uint8_t start = m.bda.Byte(bda::kCursorStart), end = m.bda.Byte(bda::kCursorEnd) & 0x1F;
    // Bit 5 of the start line hides the cursor. A position off the screen must be skipped too, or
    // Put would write to wrong pixels or past the buffer.
    if (!(start & 0x20) && crow < rows && ccol < cols) {
        int cell = mono ? 14 : 8;
        int from = (start & 0x1F) * kCellHeight / cell, to = (end + 1) * kCellHeight / cell - 1;
        if (to > kCellHeight - 1) to = kCellHeight - 1;
        uint32_t at = base + uint32_t((crow * cols + ccol) * 2);
        uint8_t attr = m.Rb(at + 1);
        uint8_t colour = mono ? MonoLook(attr).fg : uint8_t(attr & 15);
        for (int y = from; y <= to; ++y)
            for (int x = 0; x < kCellWidth; ++x) Put(img, ccol * kCellWidth + x, crow * kCellHeight + y, colour);
    }
}

}  // namespace

uint32_t TextColour(int index) { return CgaColour(index); }

Picture ScreenPicture(const Machine::Impl& m) {
    Picture picture;
    if (!m.video->GraphicsPicture(picture)) TextPicture(m, picture);
    return picture;
}

RgbImage ToRgb(const Picture& picture) {
    RgbImage img;
    img.width = picture.frame.width;
    img.height = picture.frame.height;
    img.rgb.resize(size_t(img.width) * img.height * 3);
    for (size_t i = 0; i < picture.frame.pixels.size(); ++i) {
        uint32_t rgb = picture.colours[picture.frame.pixels[i]];
        img.rgb[i * 3] = uint8_t(rgb >> 16);
        img.rgb[i * 3 + 1] = uint8_t(rgb >> 8);
        img.rgb[i * 3 + 2] = uint8_t(rgb);
    }
    return img;
}

// Display memory offsets of what shows: the graphics page, or the text rows.
std::vector<AddressRange> Machine::Impl::VisibleVideo() const {
    std::vector<AddressRange> out = video->VisibleGraphics();
    if (out.empty()) {
        uint32_t origin = video->TextOrigin();
        out.push_back({origin, origin + uint32_t(Rows() * Columns() * 2)});
    }
    return out;
}

void WritePng(const RgbImage& image, const std::filesystem::path& file) {
    FILE* f = std::fopen(file.string().c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + file.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so the write structures and the file are
    // released before the exception leaves.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        throw std::runtime_error("PNG encoding failed for " + file.string());
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are packed without padding, so each starts width * 3 bytes after the one before, as
    // ToRgb lays them out.
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, const_cast<png_bytep>(&image.rgb[size_t(y) * image.width * 3]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

}  // namespace testpc
