// Loads the 8x16 console font (PSF 1 or 2, gzip-compressed) and maps code page
// 437 through its Unicode table.
#include <zlib.h>

#include <array>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "cp437.h"
#include "render.h"

namespace testpc {
namespace {

struct Font {
    std::array<std::array<uint8_t, 16>, 256> glyphs{};
};

// gzread passes uncompressed data through unchanged, so a plain PSF file loads too.
std::vector<uint8_t> ReadGzip(const char* path) {
    gzFile f = gzopen(path, "rb");
    if (!f) throw std::runtime_error(std::string("cannot open font ") + path);
    std::vector<uint8_t> data;
    uint8_t buf[65536];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) data.insert(data.end(), buf, buf + n);
    gzclose(f);
    return data;
}

// Needs i below d.size() and leaves it past the character. The shifted mask drops the lead byte's
// length bits: E2 96 88 has extra = 2 and mask 0Fh, so cp goes 2h, 96h, 2588h. Data that ends
// early yields the bits gathered so far.
char32_t DecodeUtf8(const std::vector<uint8_t>& d, size_t& i) {
    uint8_t b = d[i++];
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
    char32_t cp = b & (0x3F >> extra);
    while (extra-- && i < d.size()) cp = (cp << 6) | (d[i++] & 0x3F);
    return cp;
}

Font Load() {
    std::vector<uint8_t> d = ReadGzip(TESTPC_FONT);
    std::map<char32_t, size_t> byCode;  // Unicode -> glyph index
    size_t glyphCount, height, glyphBytes, dataStart;
    size_t tableStart;
    bool hasTable;
    if (d.size() > 4 && d[0] == 0x36 && d[1] == 0x04) {
        glyphCount = (d[2] & 1) ? 512 : 256;
        height = d[3];
        // PSF 1 glyphs are 8 pixels wide, one byte per row, so the height is also the size.
        glyphBytes = height;
        dataStart = 4;
        hasTable = d[2] & 2;
        tableStart = dataStart + glyphCount * glyphBytes;
        for (size_t g = 0, i = tableStart; hasTable && g < glyphCount && i + 1 < d.size(); ++g) {
            bool inSequence = false;
            for (;;) {
                uint16_t u = uint16_t(d[i] | (d[i + 1] << 8));
                i += 2;
                if (u == 0xFFFF) break;
                // A sequence stands for several code points combined, so the rest of this glyph's
                // entry is read but not mapped. For a repeated character, emplace keeps the first
                // glyph.
                if (u == 0xFFFE) inSequence = true;
                else if (!inSequence) byCode.emplace(u, g);
            }
        }
    } else if (d.size() > 32 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86) {
        // Little-endian; the top byte is widened first so that the shift cannot reach an int's
        // sign bit.
        auto u32 = [&](size_t at) { return uint32_t(d[at] | d[at + 1] << 8 | d[at + 2] << 16 | uint32_t(d[at + 3]) << 24); };
        dataStart = u32(8);
        hasTable = u32(12) & 1;
        glyphCount = u32(16);
        glyphBytes = u32(20);
        height = u32(24);
        tableStart = dataStart + glyphCount * glyphBytes;
        size_t i = tableStart;
        for (size_t g = 0; hasTable && g < glyphCount && i < d.size(); ++g) {
            bool inSequence = false;
            // FEh and FFh never occur in UTF-8, so they can mark sequences and the end of an
            // entry.
            while (i < d.size() && d[i] != 0xFF) {
                if (d[i] == 0xFE) {
                    inSequence = true;
                    ++i;
                    continue;
                }
                char32_t cp = DecodeUtf8(d, i);
                if (!inSequence) byCode.emplace(cp, g);
            }
            ++i;
        }
    } else {
        throw std::runtime_error(std::string("not a PSF font: ") + TESTPC_FONT);
    }
    // The copy below takes 16 bytes per glyph, so other sizes are refused.
    if (height != 16 || glyphBytes != 16) throw std::runtime_error(std::string("font is not 8x16: ") + TESTPC_FONT);
    Font font;
    for (int ch = 0; ch < 256; ++ch) {
        // Code 0 is drawn as a space.
        char32_t cp = ch == 0 ? U' ' : Cp437ToUnicode(uint8_t(ch));
        auto it = byCode.find(cp);
        if (it == byCode.end() && !hasTable) it = byCode.end();
        size_t g;
        if (it != byCode.end()) {
            g = it->second;
        } else if (!hasTable) {
            // Without a table, the font is taken to be in code page order.
            g = size_t(ch);
        } else {
            // Missing glyph: a hollow box so it shows up rather than passing for a blank.
            auto& box = font.glyphs[size_t(ch)];
            box.fill(0);
            // 7Eh draws the top and bottom edges, 42h just the two sides.
            for (int r = 3; r <= 12; ++r) box[size_t(r)] = (r == 3 || r == 12) ? 0x7E : 0x42;
            continue;
        }
        std::memcpy(font.glyphs[size_t(ch)].data(), &d[dataStart + g * glyphBytes], 16);
    }
    return font;
}

const Font& TheFont() {
    // Loaded on first use; if Load throws, the next call tries again.
    static const Font font = Load();
    return font;
}

}  // namespace

// The 16 row bytes stay valid until the program exits.
const uint8_t* Glyph(uint8_t ch) { return TheFont().glyphs[ch].data(); }

}  // namespace testpc
