// The BIOS's characters in graphics modes: drawn as pixels in the given
// colour (bit 7: XOR) on colour 0, cells of 8 pixels by the font height the
// BIOS records (0040:0085; 8 before the EGA). The glyphs are the screenshot
// font's, scaled to the cell height.
#include "impl.h"
#include "render.h"

namespace testpc {
namespace {

uint8_t GlyphRow(uint8_t ch, int y, int height) { return Glyph(ch)[y * 16 / height]; }

bool ByteColours(const ModeInfo* m) {
    return m && (m->layout == Layout::Chain256 || m->layout == Layout::Banked256 || m->layout == Layout::Linear256);
}

}  // namespace

bool Machine::Impl::GraphicsModeSet() const {
    const ModeInfo* m = video->CurrentMode();
    return m && m->Graphics();
}

int Machine::Impl::CellHeight() const {
    int h = video->LoadsFonts() ? bda.Byte(bda::kCharHeight) : 8;
    return h > 0 && h <= 32 ? h : 8;
}

void Machine::Impl::DrawCharacter(uint8_t page, int row, int column, uint8_t ch, uint8_t colour) {
    const int h = CellHeight();
    const bool xorIt = (colour & 0x80) && !ByteColours(video->CurrentMode());  // 256 colours: bit 7 is colour
    for (int y = 0; y < h; ++y) {
        const uint8_t bits = GlyphRow(ch, y, h);
        for (int x = 0; x < 8; ++x) {
            const bool on = bits & (0x80 >> x);
            if (on) video->PutPixel(page, column * 8 + x, row * h + y, colour);
            else if (!xorIt) video->PutPixel(page, column * 8 + x, row * h + y, 0);
        }
    }
}

// The character whose glyph the cell's lit pixels form; 0 when none does.
uint8_t Machine::Impl::ReadCharacter(uint8_t page, int row, int column) const {
    const int h = CellHeight();
    uint8_t cell[32];
    for (int y = 0; y < h; ++y) {
        cell[y] = 0;
        for (int x = 0; x < 8; ++x)
            if (video->GetPixel(page, column * 8 + x, row * h + y).value_or(0)) cell[y] = uint8_t(cell[y] | (0x80 >> x));
    }
    for (int ch = 0; ch < 256; ++ch) {
        bool same = true;
        for (int y = 0; y < h && same; ++y) same = GlyphRow(uint8_t(ch), y, h) == cell[y];
        if (same) return uint8_t(ch);
    }
    return 0;
}

void Machine::Impl::ScrollPixels(bool up, int lines, int top, int left, int bottom, int right, uint8_t colour,
                                 uint8_t page) {
    const int h = CellHeight(), height = bottom - top + 1;
    if (!ByteColours(video->CurrentMode())) colour &= 0x7F;
    for (int i = 0; i < height * h; ++i) {
        const int y = up ? top * h + i : (bottom + 1) * h - 1 - i;
        const int from = up ? y + lines * h : y - lines * h;
        const bool blank = up ? from >= (bottom + 1) * h : from < top * h;
        for (int x = left * 8; x < (right + 1) * 8; ++x)
            video->PutPixel(page, x, y, blank ? colour : video->GetPixel(page, x, from).value_or(0));
    }
}

}  // namespace testpc
