#include "render.h"

#include <png.h>

#include <cstdio>
#include <stdexcept>

#include "impl.h"

namespace testpc {
namespace {

constexpr uint32_t kPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

void Put(RgbImage& img, int x, int y, uint32_t rgb) {
    size_t i = (size_t(y) * img.width + x) * 3;
    img.rgb[i] = uint8_t(rgb >> 16);
    img.rgb[i + 1] = uint8_t(rgb >> 8);
    img.rgb[i + 2] = uint8_t(rgb);
}

struct CellLook {
    uint32_t fg, bg;
    bool underline;
};

// Monochrome adapters know only normal, intense, reverse, underline and blank.
CellLook MonoLook(uint8_t attr) {
    bool intense = attr & 0x08;
    if ((attr & 0x77) == 0x70) return {0x000000, kPalette[7], false};
    if ((attr & 0x77) == 0x00) return {0x000000, 0x000000, false};
    return {intense ? kPalette[15] : kPalette[7], 0x000000, (attr & 0x07) == 0x01};
}

bool TextMode(uint8_t mode) { return mode <= 3 || mode == 7; }

}  // namespace

uint32_t TextColour(int index) { return kPalette[index & 15]; }

RgbImage RenderScreen(const Machine::Impl& m) {
    RgbImage img;
    uint8_t mode = m.Bda(0x49);
    if (!TextMode(mode)) {
        if (m.video->RenderGraphics(m.mem, mode, img)) return img;
        img.width = 640;
        img.height = 400;
        img.rgb.assign(size_t(img.width) * img.height * 3, 0);
        return img;
    }
    const int rows = m.Rows(), cols = m.Columns();
    const bool mono = mode == 7;
    img.width = cols * 8;
    img.height = rows * 16;
    img.rgb.assign(size_t(img.width) * img.height * 3, 0);
    const uint8_t page = m.Bda(0x62);
    const uint32_t base = Machine::Impl::Lin(m.TextSegment(), m.PageOffset(page));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            uint32_t at = base + uint32_t((r * cols + c) * 2);
            uint16_t cell = uint16_t(m.Rb(at) | (m.Rb(at + 1) << 8));
            uint8_t ch = uint8_t(cell), attr = uint8_t(cell >> 8);
            CellLook look = mono ? MonoLook(attr) : CellLook{kPalette[attr & 15], kPalette[(attr >> 4) & 7], false};
            const uint8_t* glyph = Glyph(ch);
            for (int y = 0; y < 16; ++y) {
                uint8_t bits = glyph[y];
                if (look.underline && y == 15) bits = 0xFF;
                for (int x = 0; x < 8; ++x)
                    Put(img, c * 8 + x, r * 16 + y, (bits & (0x80 >> x)) ? look.fg : look.bg);
            }
        }
    }
    // The hardware cursor. Colour text modes take the shape in 8-line CGA terms
    // (native on a CGA, emulated by the EGA/VGA BIOS); mode 7 in 14-line MDA terms.
    uint16_t pos = m.BdaW(uint16_t(0x50 + 2 * (page & 7)));
    int crow = pos >> 8, ccol = pos & 0xFF;
    uint8_t start = m.Bda(0x61), end = m.Bda(0x60) & 0x1F;
    if (!(start & 0x20) && crow < rows && ccol < cols) {
        int cell = mono ? 14 : 8;
        int from = (start & 0x1F) * 16 / cell, to = (end + 1) * 16 / cell - 1;
        if (to > 15) to = 15;
        uint32_t at = base + uint32_t((crow * cols + ccol) * 2);
        uint8_t attr = m.Rb(at + 1);
        uint32_t colour = mono ? MonoLook(attr).fg : kPalette[attr & 15];
        for (int y = from; y <= to; ++y)
            for (int x = 0; x < 8; ++x) Put(img, ccol * 8 + x, crow * 16 + y, colour);
    }
    return img;
}

void WritePng(const RgbImage& image, const std::filesystem::path& file) {
    FILE* f = std::fopen(file.string().c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + file.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        throw std::runtime_error("PNG encoding failed for " + file.string());
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, const_cast<png_bytep>(&image.rgb[size_t(y) * image.width * 3]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

}  // namespace testpc
