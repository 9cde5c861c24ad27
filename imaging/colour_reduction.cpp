#include "colour_reduction.h"
#include "palette.h"

namespace {

constexpr uint16_t kChoiceWidth = 800, kChoiceHeight = 600;
constexpr uint16_t kNoCount = 0xFFFF;

// CGA palette 1, bright, on black.
constexpr uint8_t kCgaFourColours[12] = {0, 0, 0, 0x55, 0xFF, 0xFF, 0xFF, 0x55, 0xFF, 0xFF, 0xFF, 0xFF};

uint16_t Bin(uint8_t r, uint8_t g, uint8_t b) {
    return uint16_t((r >> 4) << 8 | (g >> 4) << 4 | b >> 4);
}

// A box of colour bins: bins lo..hi on each axis (red, green, blue).
struct __attribute__((packed)) Box {
    uint8_t lo[3], hi[3];
    uint32_t count;
};

uint16_t BoxBin(const uint8_t* v) { return uint16_t(v[0] << 8 | v[1] << 4 | v[2]); }

// Narrows a box to the bins that hold pixels and counts them; with `sums`,
// also adds up count x bin on each axis.
void Shrink(Box& box, const uint16_t* histogram, uint32_t* sums = nullptr) {
    uint8_t lo[3] = {15, 15, 15}, hi[3] = {0, 0, 0}, v[3];
    uint32_t count = 0;
    for (v[0] = box.lo[0]; v[0] <= box.hi[0]; ++v[0])
        for (v[1] = box.lo[1]; v[1] <= box.hi[1]; ++v[1])
            for (v[2] = box.lo[2]; v[2] <= box.hi[2]; ++v[2]) {
                uint16_t n = histogram[BoxBin(v)];
                if (n == 0) continue;
                count += n;
                for (uint8_t a = 0; a < 3; ++a) {
                    if (v[a] < lo[a]) lo[a] = v[a];
                    if (v[a] > hi[a]) hi[a] = v[a];
                    if (sums) sums[a] += uint32_t(n) * v[a];
                }
            }
    for (uint8_t a = 0; a < 3; ++a) {
        box.lo[a] = lo[a];
        box.hi[a] = hi[a];
    }
    box.count = count;
}

uint8_t LongestAxis(const Box& b) {
    uint8_t axis = 0;
    for (uint8_t a = 1; a < 3; ++a)
        if (b.hi[a] - b.lo[a] > b.hi[axis] - b.lo[axis]) axis = a;
    return axis;
}

// Median cut: splits the box with most pixels times length at the median of
// its longest axis until there are `wanted` boxes or none can be split.
uint16_t CutBoxes(Box* boxes, uint16_t wanted, const uint16_t* histogram) {
    boxes[0] = Box{{0, 0, 0}, {15, 15, 15}, 0};
    Shrink(boxes[0], histogram);
    if (boxes[0].count == 0) return 0;
    uint16_t count = 1;
    while (count < wanted) {
        uint16_t pick = kNoCount;
        uint32_t best = 0;
        for (uint16_t i = 0; i < count; ++i) {
            uint8_t a = LongestAxis(boxes[i]);
            uint32_t score = boxes[i].count * uint32_t(boxes[i].hi[a] - boxes[i].lo[a]);
            if (score > best) {
                best = score;
                pick = i;
            }
        }
        if (pick == kNoCount) break;
        Box& box = boxes[pick];
        uint8_t a = LongestAxis(box);
        // Where half the pixels lie below: the box ends are occupied, so both
        // halves keep pixels.
        Box part = box;
        uint32_t below = 0;
        uint8_t cut = box.lo[a];
        for (; cut < box.hi[a] - 1; ++cut) {
            part.lo[a] = part.hi[a] = cut;
            Shrink(part, histogram);
            below += part.count;
            part = box;
            if (below * 2 >= box.count) break;
        }
        Box upper = box;
        upper.lo[a] = uint8_t(cut + 1);
        box.hi[a] = cut;
        Shrink(box, histogram);
        Shrink(upper, histogram);
        boxes[count++] = upper;
    }
    return count;
}

// Fills the histogram from the picture's first 800 x 600 pixels.
int16_t CountColours(int16_t handle, const PictureFormat& f, const uint8_t* source,
                     uint16_t* histogram, uint8_t* line, uint8_t* indexes, uint8_t* buffer,
                     uint16_t bufferBytes, uint16_t columns, uint16_t keep, uint16_t stride) {
    const bool trueColour = IsTrueColour(f);
    const uint16_t rows = f.height < kChoiceHeight ? f.height : kChoiceHeight;
    __builtin_memset(histogram, 0, kHistogramBytes);
    Decoder d;
    StartDecoder(d, handle, buffer, bufferBytes, f.uncompressed);
    for (uint16_t r = 0; r < rows; ++r) {
        if (!ReadRow(d, f, trueColour ? 3 : f.planes, keep, stride, line)) break;
        if (!trueColour) UnpackIndexes(line, stride, f, columns, indexes);
        for (uint16_t i = 0; i < columns; ++i) {
            uint16_t bin;
            if (trueColour) {
                bin = Bin(line[i], line[stride + i], line[2 * stride + i]);
            } else {
                const uint8_t* c = source + indexes[i] * 3;
                bin = Bin(c[0], c[1], c[2]);
            }
            if (histogram[bin] != kNoCount) ++histogram[bin];
        }
    }
    return d.failed ? kDecodeDataEnded : kDecodeOk;
}

uint16_t ChoiceColumns(const PictureFormat& f) {
    uint32_t columns = f.width < kChoiceWidth ? f.width : kChoiceWidth;
    uint32_t held = uint32_t(f.bytesPerLine) * 8 / f.bitsPerPixel;
    return uint16_t(columns < held ? columns : held);
}

uint16_t ChoiceKeep(const PictureFormat& f) {
    return uint16_t((uint32_t(ChoiceColumns(f)) * f.bitsPerPixel + 7) / 8);
}

}  // namespace

bool NeedsReduction(const PictureFormat& f, const Surface& s) {
    return IndexBits(f) > s.bitsPerPixel * s.planes;
}

Target TargetFor(const Surface& s) {
    uint16_t count = uint16_t(1u << (s.bitsPerPixel * s.planes));
    bool fixed = count <= 4 || (s.palette == PaletteKind::Ega && s.height == 200);
    return Target{count, !fixed};
}

uint16_t ChoiceWorkBytes(const PictureFormat& f, const Surface& s) {
    Target t = TargetFor(s);
    if (!t.chosen) return 0;
    uint8_t planes = IsTrueColour(f) ? 3 : f.planes;
    return uint16_t(kHistogramBytes + planes * RowStride(f, planes, ChoiceKeep(f), false) +
                    kExpandSlack + (IsTrueColour(f) ? 0 : ChoiceColumns(f)) + t.count * sizeof(Box));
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
            for (uint16_t i = 0; i < t.count * 3; ++i) colours[i] = from[i];
        }
        return kDecodeOk;
    }
    if (workBytes < ChoiceWorkBytes(f, s)) return kDecodeNoRoom;
    const uint16_t columns = ChoiceColumns(f), keep = ChoiceKeep(f);
    const uint8_t planes = IsTrueColour(f) ? 3 : f.planes;
    workBytes &= 0xFFFE;  // keeps the histogram's words aligned
    uint16_t* histogram = reinterpret_cast<uint16_t*>(work + workBytes - kHistogramBytes);
    const uint16_t stride = RowStride(f, planes, keep, false);
    uint8_t* line = work + workBytes - kHistogramBytes - planes * stride - kExpandSlack;
    uint8_t* indexes = IsTrueColour(f) ? line : line - columns;
    uint16_t bufferBytes = uint16_t(indexes - work);
    int16_t result = CountColours(handle, f, source, histogram, line, indexes, work, bufferBytes,
                                  columns, keep, stride);
    if (result != kDecodeOk) return result;
    Box* boxes = reinterpret_cast<Box*>(work);
    uint16_t count = CutBoxes(boxes, t.count, histogram);
    for (uint16_t i = 0; i < count; ++i) {
        uint32_t sums[3] = {0, 0, 0};
        Shrink(boxes[i], histogram, sums);
        for (uint8_t a = 0; a < 3; ++a) {
            // The mean bin, at the middle of its 16 levels.
            uint8_t c = uint8_t((sums[a] * 16 + boxes[i].count * 8) / boxes[i].count);
            colours[i * 3 + a] = s.palette == PaletteKind::Ega ? EgaLevel(c) : VgaLevel(c);
        }
    }
    return kDecodeOk;
}

void BuildNearestTable(const uint8_t* colours, uint16_t count, uint8_t* table) {
    for (uint16_t bin = 0; bin < kColourBins; ++bin) {
        int16_t want[3] = {int16_t((bin >> 8) * 16 + 8), int16_t(((bin >> 4) & 15) * 16 + 8),
                           int16_t((bin & 15) * 16 + 8)};
        uint32_t best = 0xFFFFFFFF;
        for (uint16_t i = 0; i < count; ++i) {
            uint32_t d = 0;
            for (uint8_t a = 0; a < 3; ++a) {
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
        uint8_t from[3];
        if (row.palette) {
            const uint8_t* c = row.palette + row.first[i] * 3;
            from[0] = c[0], from[1] = c[1], from[2] = c[2];
        } else {
            from[0] = row.first[i], from[1] = row.green[i], from[2] = row.blue[i];
        }
        uint8_t v[3];
        for (uint8_t a = 0; a < 3; ++a) {
            int16_t want = int16_t(from[a] + e[a] + carry[a]);
            v[a] = uint8_t(want < 0 ? 0 : want > 255 ? 255 : want);
        }
        uint8_t index = nearest[Bin(v[0], v[1], v[2])];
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
