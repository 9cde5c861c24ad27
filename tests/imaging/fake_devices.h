// An in-memory file and screen behind the kit's core: what ReadSource,
// SeekSource and PutScreenRow reach in host tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "display_types.h"
#include "pcx_decoder.h"

namespace fake {

constexpr int16_t kHandle = 7;

struct File {
    std::vector<uint8_t> bytes;
    size_t position = 0;
    int reads = 0;
    long failAtRead = -1;  // this read (counted from 0) fails
};
File& TheFile();
void OpenBytes(std::vector<uint8_t> bytes);

// A screen of `planes` planes of `height` rows of `pitch` bytes.
struct Screen {
    uint16_t pitch = 0, height = 0;
    uint8_t planes = 0, bitsPerPixel = 0;
    std::vector<std::vector<uint8_t>> memory;
    std::vector<std::string> violations;  // rows written outside the screen
    int rowsWritten = 0;
    // Pixel index at (x, y), from the planes' bits.
    uint8_t Index(uint16_t x, uint16_t y) const;
};
Screen& TheScreen();
// A blank screen for a surface (memory filled with `fill`).
void NewScreen(const Surface& s, uint8_t fill = 0);

Surface SurfaceOf(int16_t type);

}  // namespace fake
