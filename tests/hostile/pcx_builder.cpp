/*
 * Turns a header description and a colour function into the bytes of a PCX file, held in memory.
 * HeaderFor works out fields from a picture size, and the caller may alter them before PaintPcx
 * lays them out through HeaderBytes and adds the rows, plane by plane. The image loops follow the
 * altered fields, not the original size. AppendEndPalette must come after the painting, as it adds
 * at the end.
 */
#include "pcx_builder.h"

#include <algorithm>

namespace hostile {

namespace {
// The 16 colours the EGA shows by default, as 8-bit levels.
constexpr uint8_t kDefaultColours[16][3] = {
    {0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},  {170, 0, 0},    {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
    {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
// A run byte has six bits for its count below the two flag bits, so 63 is the most it can hold.
constexpr int kLongestRun = 63;
constexpr uint8_t kRunFlag = 0xC0;
}  // namespace

// Low byte first. Both at and at + 1 must already exist, as nothing here grows the vector.
void PutWord(std::vector<uint8_t>& file, size_t at, uint16_t value) {
    file[at] = uint8_t(value);
    file[at + 1] = uint8_t(value >> 8);
}

PcxHeader HeaderFor(uint16_t width, uint16_t height, uint8_t bitsPerPixel, uint8_t planes) {
    PcxHeader h;
    h.bitsPerPixel = bitsPerPixel;
    h.planes = planes;
    // The maxima are inclusive, and xMin and yMin stay 0; a width of 0 wraps to 65535.
    h.xMax = uint16_t(width - 1);
    h.yMax = uint16_t(height - 1);
    h.horizontalResolution = width;
    h.verticalResolution = height;
    uint32_t bits = uint32_t(width) * bitsPerPixel;
    // Rounds up to whole 16-bit words: 17 pixels of 1 bit give (17 + 15) / 16 * 2 = 4 bytes.
    h.bytesPerLine = uint16_t((bits + 15) / 16 * 2);
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) h.palette16[i * 3 + c] = kDefaultColours[i][c];
    return h;
}

std::vector<uint8_t> HeaderBytes(const PcxHeader& h) {
    std::vector<uint8_t> out(field::kHeaderSize, 0);
    out[field::kManufacturer] = h.manufacturer;
    out[field::kVersion] = h.version;
    out[field::kEncoding] = h.encoding;
    out[field::kBitsPerPixel] = h.bitsPerPixel;
    PutWord(out, field::kXMin, h.xMin);
    PutWord(out, field::kYMin, h.yMin);
    PutWord(out, field::kXMax, h.xMax);
    PutWord(out, field::kYMax, h.yMax);
    PutWord(out, field::kHorizontalResolution, h.horizontalResolution);
    PutWord(out, field::kVerticalResolution, h.verticalResolution);
    std::copy(std::begin(h.palette16), std::end(h.palette16), out.begin() + field::kPalette16);
    out[field::kPlanes] = h.planes;
    PutWord(out, field::kBytesPerLine, h.bytesPerLine);
    PutWord(out, field::kPaletteInfo, h.paletteInfo);
    return out;
}

void EncodeRuns(const std::vector<uint8_t>& line, std::vector<uint8_t>& out) {
    for (size_t i = 0; i < line.size();) {
        size_t run = 1;
        while (i + run < line.size() && line[i + run] == line[i] && run < kLongestRun) ++run;
        // A lone C5h becomes C1h C5h, since by itself it would read as a run of five.
        if (run > 1 || line[i] >= kRunFlag) out.push_back(uint8_t(kRunFlag | run));
        out.push_back(line[i]);
        i += run;
    }
}

std::vector<uint8_t> PaintPcx(const PcxHeader& h, const PixelColour& colour) {
    std::vector<uint8_t> out = HeaderBytes(h);
    const int width = int(h.xMax) - int(h.xMin) + 1;
    const int height = int(h.yMax) - int(h.yMin) + 1;
    // Only the painting uses the clamped depth; the header keeps its own value.
    const int bits = std::clamp<int>(h.bitsPerPixel, 1, 8);
    std::vector<uint8_t> line(h.bytesPerLine);
    for (int y = 0; y < height; ++y) {
        for (int plane = 0; plane < h.planes; ++plane) {
            // Pixels are ORed in below, so bits of the plane before must go.
            std::fill(line.begin(), line.end(), 0);
            for (int x = 0; x < width && (x * bits) / 8 < int(line.size()); ++x) {
                uint8_t index = colour(x, y);
                uint8_t value = h.planes > 1 ? uint8_t((index >> plane) & 1) : index;
                int bit = x * bits;
                // The leftmost pixel takes the highest bits: with 2 bits, x = 1 is shifted by 8 -
                // 2 - 2 = 4.
                int shift = 8 - bits - (bit % 8);
                line[size_t(bit / 8)] |= uint8_t((value & ((1 << bits) - 1)) << shift);
            }
            if (h.encoding == 0)
                out.insert(out.end(), line.begin(), line.end());
            else
                EncodeRuns(line, out);
        }
    }
    return out;
}

void AppendEndPalette(std::vector<uint8_t>& file) {
    file.push_back(kPaletteMarker);
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c) file.push_back(uint8_t(i));
}

}  // namespace hostile
