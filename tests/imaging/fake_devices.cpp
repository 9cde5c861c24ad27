/*
 * Backs the core's file reads and screen writes with two static objects, one file and one screen.
 * A test opens its bytes and makes a new screen first, then calls the core, which reaches both
 * through the three functions outside the namespace. The state outlives a test, so a test that
 * needs a fresh file or screen has to set it up itself.
 */
#include "fake_devices.h"
#include <cstring>
#include <gtest/gtest.h>

namespace fake {

File& TheFile() {
    static File file;
    return file;
}

void OpenBytes(std::vector<uint8_t> bytes) {
    TheFile() = File{};
    TheFile().bytes = std::move(bytes);
}

Screen& TheScreen() {
    static Screen screen;
    return screen;
}

void NewScreen(const Surface& s, uint8_t fill) {
    Screen& screen = TheScreen();
    screen = Screen{};
    screen.pitch = uint16_t(s.width * s.bitsPerPixel / 8);
    screen.height = s.height;
    screen.planes = s.planes;
    screen.bitsPerPixel = s.bitsPerPixel;
    screen.memory.assign(s.planes, std::vector<uint8_t>(size_t(screen.pitch) * s.height, fill));
}

uint8_t Screen::Index(uint16_t x, uint16_t y) const {
    uint32_t bit = uint32_t(x) * bitsPerPixel;
    // The leftmost pixel is in the highest bits: at 2 bits a pixel, x = 1 starts at bit 2 and is
    // shifted down by 4.
    uint8_t shift = uint8_t(8 - bitsPerPixel - bit % 8);
    uint8_t mask = uint8_t((1u << bitsPerPixel) - 1);
    uint8_t index = 0;
    for (uint8_t p = 0; p < planes; ++p)
        index |= uint8_t(((memory[p][size_t(y) * pitch + bit / 8] >> shift) & mask) << (p * bitsPerPixel));
    return index;
}

Surface SurfaceOf(int16_t type) {
    const TypeGeometry& g = Geometry(type);
    return Surface{g.width, g.height, g.bitsPerPixel, g.planes, g.palette};
}

}  // namespace fake

int16_t ReadSource(int16_t handle, uint8_t* to, uint16_t count) {
    fake::File& f = fake::TheFile();
    EXPECT_EQ(handle, fake::kHandle);
    if (f.reads++ == f.failAtRead) return -1;
    // A seek may go past the end; the inner minimum keeps the subtraction from wrapping, so such a
    // read gives 0 bytes.
    size_t n = std::min<size_t>(count, f.bytes.size() - std::min(f.position, f.bytes.size()));
    if (n) std::memcpy(to, f.bytes.data() + f.position, n);
    f.position += n;
    return int16_t(n);
}

bool SeekSource(int16_t handle, int32_t offset, uint8_t origin) {
    fake::File& f = fake::TheFile();
    EXPECT_EQ(handle, fake::kHandle);
    int64_t base = origin == 2 ? int64_t(f.bytes.size()) : 0;
    if (base + offset < 0) return false;
    f.position = size_t(base + offset);
    return true;
}

void PutScreenRow(uint16_t y, uint16_t xByte, const uint8_t* data, uint16_t count,
                  uint16_t planeStride) {
    fake::Screen& s = fake::TheScreen();
    ++s.rowsWritten;
    // A row that doesn't fit is noted and dropped whole, before the copy could leave the plane's
    // memory.
    if (y >= s.height || uint32_t(xByte) + count > s.pitch) {
        s.violations.push_back("row " + std::to_string(y) + " bytes " + std::to_string(xByte) +
                               "+" + std::to_string(count));
        return;
    }
    for (uint8_t p = 0; p < s.planes; ++p)
        std::memcpy(&s.memory[p][size_t(y) * s.pitch + xByte], data + p * planeStride, count);
}
