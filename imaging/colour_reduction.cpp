#include "colour_reduction.h"
#include "palette.h"

namespace {

constexpr uint16_t kChoiceWidth = 800, kChoiceHeight = 600;
constexpr uint16_t kNoCount = 0xFFFF;
constexpr uint16_t kSmallestReadBuffer = 256;

// CGA palette 1, bright, on black.
constexpr uint8_t kCgaFourColours[12] = {0, 0, 0, 0x55, 0xFF, 0xFF, 0xFF, 0x55, 0xFF, 0xFF, 0xFF, 0xFF};

uint16_t Bin(uint8_t r, uint8_t g, uint8_t b) {
    return uint16_t((r >> 4) << 8 | (g >> 4) << 4 | b >> 4);
}

// Whether two bins lie within `reach` steps of each other on every axis.
bool Near(uint16_t a, uint16_t b, uint8_t reach) {
    for (uint8_t axis = 0; axis < 3; ++axis, a >>= 4, b >>= 4)
        if (uint8_t((a & 15) - (b & 15) + reach) > 2 * reach) return false;
    return true;
}

// Popularity with a soft exclusion: the most common bin becomes a colour,
// and the bins around it (within `reach` steps on each axis; fewer colours
// reach further) count a quarter from then on (never none), so that the next
// choices spread over the picture's colours rather than crowd into its
// commonest shade. The colours come out as bin centres; the dithering makes
// up for the rest. Returns how many were found (bins that hold pixels).
uint16_t ChooseBins(uint16_t* histogram, uint16_t wanted, uint16_t* chosen) {
    const uint8_t reach = wanted > 16 ? 1 : 3;
    uint16_t count = 0;
    while (count < wanted) {
        // One pass: the last choice's neighbours lose their weight, then
        // the commonest bin of what is left is found.
        uint16_t best = 0, most = 0;
        for (uint16_t bin = 0; bin < kColourBins; ++bin) {
            uint16_t& n = histogram[bin];
            if (n && count && Near(bin, chosen[count - 1], reach))
                n = uint16_t(n >> 2 | 1);  // still there to be chosen
            if (n > most) most = n, best = bin;
        }
        if (most == 0) break;
        chosen[count++] = best;
        histogram[best] = 0;
    }
    return count;
}

// How the colour choice reads the picture, at fixed addresses (16-bit code
// reaches them in fewer bytes than the stack).
struct ChoiceLayout {
    RowPass pass;  // unpacks all but true colour
};
ChoiceLayout C;

// Lays out C for the picture; the work bytes it needs besides the read
// buffer, with `count` colours to choose.
uint16_t LayOutChoice(const PictureFormat& f, uint16_t count) {
    LayOutPass(C.pass, f, kChoiceWidth, false);
    return uint16_t(kHistogramBytes + C.pass.layout.planes * C.pass.layout.stride + kExpandSlack +
                    (C.pass.unpack ? C.pass.columns : 0) + count * 2);
}

// Fills the histogram from the picture's first 800 x 600 pixels, laid out
// as C says.
int16_t CountColours(int16_t handle, const PictureFormat& f, const uint8_t* source,
                     uint16_t* histogram, uint8_t* buffer, uint16_t bufferBytes) {
    const uint8_t* const line = C.pass.line;
    const uint8_t* const indexes = C.pass.indexes;
    const uint16_t rows = f.height < kChoiceHeight ? f.height : kChoiceHeight;
    __builtin_memset(histogram, 0, kHistogramBytes);
    Decoder& d = PictureDecoder;
    StartDecoder(d, f, handle, buffer, bufferBytes);
    for (uint16_t r = 0; r < rows; ++r) {
        if (!ReadPassRow(C.pass, f)) break;
        for (uint16_t i = 0; i < C.pass.columns; ++i) {
            // A pixel's channels: a plane apart, or side by side in the palette.
            const uint8_t* c = line + i;
            uint16_t apart = C.pass.layout.stride;
            if (C.pass.unpack) c = source + indexes[i] * 3, apart = 1;
            uint16_t bin = Bin(c[0], c[apart], c[2 * apart]);
            if (histogram[bin] != kNoCount) ++histogram[bin];
        }
    }
    return d.failed ? kDecodeDataEnded : kDecodeOk;
}

}  // namespace

__attribute__((noinline)) bool NeedsReduction(const PictureFormat& f, const Surface& s) {
    return IndexBits(f) > s.bitsPerPixel * s.planes;
}

Target TargetFor(const Surface& s) {
    const uint8_t bits = uint8_t(s.bitsPerPixel * s.planes);
    bool fixed = bits <= 2 || (s.palette == PaletteKind::Ega && s.height == 200);
    return Target{uint16_t(1u << bits), !fixed};
}

uint16_t ChoiceWorkBytes(const PictureFormat& f, const Surface& s) {
    Target t = TargetFor(s);
    if (!t.chosen) return 0;
    return LayOutChoice(f, t.count);
}

int16_t TargetColours(int16_t handle, const PictureFormat& f, const Surface& s,
                      const uint8_t* source, uint8_t* colours, uint8_t* work,
                      uint16_t workBytes) {
    Target t = TargetFor(s);
    __builtin_memset(colours, 0, kPaletteTableBytes);
    if (!t.chosen) {
        if (t.count == 2) {
            colours[3] = colours[4] = colours[5] = 0xFF;  // black and white
        } else {
            const uint8_t* from = t.count == 4 ? kCgaFourColours : kStandardColours;
            __builtin_memcpy(colours, from, uint16_t(t.count * 3));
        }
        return kDecodeOk;
    }
    if (workBytes < LayOutChoice(f, t.count) + kSmallestReadBuffer) return kDecodeNoRoom;
    workBytes &= 0xFFFE;  // keeps the histogram's words aligned
    uint16_t* histogram = reinterpret_cast<uint16_t*>(work + workBytes - kHistogramBytes);
    uint8_t* line = work + workBytes - kHistogramBytes - C.pass.layout.planes * C.pass.layout.stride - kExpandSlack;
    uint8_t* indexes = !C.pass.unpack ? line : line - C.pass.columns;
    C.pass.line = line;
    C.pass.indexes = indexes;
    int16_t result = CountColours(handle, f, source, histogram, work, uint16_t(indexes - work));
    if (result != kDecodeOk) return result;
    uint16_t* chosen = reinterpret_cast<uint16_t*>(work);
    uint16_t count = ChooseBins(histogram, t.count, chosen);
    for (uint16_t k = 0; k < count; ++k, colours += 3) {
        // The middle of the bin's 16 levels, last channel first.
        uint16_t rest = chosen[k];
        for (uint8_t* to = colours + 3; to != colours; rest >>= 4) {
            uint8_t c = uint8_t((rest & 15) * 16 + 8);
            *--to = s.palette == PaletteKind::Ega ? EgaLevel(c) : VgaLevel(c);
        }
    }
    return kDecodeOk;
}

int16_t PictureColours(int16_t handle, const uint8_t* header, const PictureFormat& f,
                       const Surface& s, uint8_t* colours, uint8_t* work) {
    uint8_t* const source = colours - kPaletteTableBytes;
    const uint16_t workBytes = uint16_t(source - work);
    const bool reduce = NeedsReduction(f, s);
    uint8_t* own = reduce ? source : colours;
    if (!IsTrueColour(f)) {
        bool found = false;
        if (f.bitsPerPixel == 8) found = ReadEndPalette(handle, own);
        SourceColours(header, f, found, own);
    }
    // Back behind the header: before choosing the colours, and after.
    int16_t result = kDecodeOk;
    for (bool choose = reduce;; choose = false) {
        if (!SeekSource(handle, kPcxHeaderBytes, 0)) return kDecodeDataEnded;
        if (!choose) return result;
        result = TargetColours(handle, f, s, source, colours, work, workBytes);
    }
}

void BuildNearestTable(const uint8_t* colours, uint16_t count, uint8_t* table) {
    for (uint16_t bin = 0; bin < kColourBins; ++bin) {
        // The middle of the bin's 16 levels, red first.
        int16_t want[3];
        uint16_t rest = bin;
        for (int16_t* w = want + 3; w != want; rest >>= 4) *--w = int16_t((rest & 15) * 16 + 8);
        uint32_t best = 0xFFFFFFFF;
        for (uint16_t i = 0; i < count; ++i) {
            uint32_t d = 0;
            // The sum only grows: a colour is passed over once it reaches
            // the best so far.
            for (uint8_t a = 0; a < 3 && d < best; ++a) {
                int16_t e = int16_t(want[a] - colours[i * 3 + a]);
                d += uint32_t(e * e);
            }
            if (d < best) {
                best = d;
                table[bin] = uint8_t(i);
            }
        }
    }
}

void DitherRow(const SourceRow& row, uint16_t width, const uint8_t* colours,
               const uint8_t* nearest, int16_t* errors, uint8_t* indexes) {
    // Sierra's light filter: half the error to the right, a quarter each to
    // the pixels below and below left. errors[3 + 3i] holds what pixel i of
    // this row gets from the row above, and becomes what it passes down.
    int16_t carry[3] = {0, 0, 0};
    int16_t* e = errors + 3;
    for (uint16_t i = 0; i < width; ++i, e += 3) {
        uint8_t planes[3];
        const uint8_t* from = planes;
        if (row.palette) {
            from = row.palette + row.first[i] * 3;
        } else {
            planes[0] = row.first[i], planes[1] = row.green[i], planes[2] = row.blue[i];
        }
        uint8_t v[3];
        uint16_t bin = 0;
        for (uint8_t a = 0; a < 3; ++a) {
            int16_t want = int16_t(from[a] + e[a] + carry[a]);
            v[a] = uint8_t(want < 0 ? 0 : want > 255 ? 255 : want);
            bin = uint16_t(bin << 4 | v[a] >> 4);
        }
        uint8_t index = nearest[bin];
        const uint8_t* shown = colours + index * 3;
        for (uint8_t a = 0; a < 3; ++a) {
            int16_t error = int16_t(v[a] - shown[a]);
            carry[a] = int16_t(error / 2);
            int16_t quarter = int16_t(error / 4);
            e[a] = quarter;
            e[a - 3] = int16_t(e[a - 3] + quarter);
        }
        indexes[i] = index;
    }
}
