// Builds PCX files for tests: a header with every field named, planes of
// pixels run-length encoded the way real encoders do, an optional 256-colour
// palette behind. Host code; nothing here trusts or checks the values, so
// tests can write any header they like.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace hostile {

struct PcxHeader {
    uint8_t manufacturer = 0x0A;
    uint8_t version = 5;
    uint8_t encoding = 1;  // 0 = stored, 1 = run-length encoded
    uint8_t bitsPerPixel = 1;
    uint16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    uint16_t horizontalResolution = 0, verticalResolution = 0;
    uint8_t palette16[48] = {};
    uint8_t planes = 1;
    uint16_t bytesPerLine = 0;
    uint16_t paletteInfo = 1;
};

// Offsets of the header fields in the file.
namespace field {
constexpr size_t kManufacturer = 0x00, kVersion = 0x01, kEncoding = 0x02, kBitsPerPixel = 0x03;
constexpr size_t kXMin = 0x04, kYMin = 0x06, kXMax = 0x08, kYMax = 0x0A;
constexpr size_t kHorizontalResolution = 0x0C, kVerticalResolution = 0x0E;
constexpr size_t kPalette16 = 0x10, kPlanes = 0x41, kBytesPerLine = 0x42, kPaletteInfo = 0x44;
constexpr size_t kHeaderSize = 128;
}  // namespace field

constexpr uint8_t kPaletteMarker = 0x0C;
constexpr size_t kEndPaletteBytes = 768;

// A header for a picture of width x height with these bits and planes, its
// bytes-per-line rounded up to an even count and its resolution fields
// holding the picture's size.
PcxHeader HeaderFor(uint16_t width, uint16_t height, uint8_t bitsPerPixel, uint8_t planes);

std::vector<uint8_t> HeaderBytes(const PcxHeader& header);

// One line of one plane, run-length encoded (runs up to 63, bytes of C0h
// and above always as a run); appends to out.
void EncodeRuns(const std::vector<uint8_t>& line, std::vector<uint8_t>& out);

// Colour index of a pixel, for the painter below.
using PixelColour = std::function<uint8_t(int x, int y)>;

// Header plus image data: each row's planes (bit i of the colour in plane i
// when there are several planes, the packed index otherwise), encoded as
// the header's encoding says, with bytesPerLine bytes per plane row.
std::vector<uint8_t> PaintPcx(const PcxHeader& header, const PixelColour& colour);

// The 0Ch marker and a 768-byte palette (a grey ramp) appended.
void AppendEndPalette(std::vector<uint8_t>& file);

void PutWord(std::vector<uint8_t>& file, size_t at, uint16_t value);

}  // namespace hostile
