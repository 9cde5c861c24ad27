/*
 * Reduces screenshots to one pixel per mode pixel, then counts, places and draws the differences
 * between two pictures. SampleAtModeSize refuses a shot that does not fit, so its picture is meant
 * for use only when ok is set. Compare and DiffPicture both decide through SamePixel, so with the
 * same depth the map marks exactly the pixels that were counted.
 */
#include "picture_compare.h"

#include <algorithm>

namespace xcheck {

namespace {
std::string Place(uint32_t x, uint32_t y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }
}  // namespace

Sampled SampleAtModeSize(const Picture& shot, uint32_t width, uint32_t height) {
    Sampled result;
    // Zero mode sizes are tested first because the remainders would divide by zero. A 720x400 shot
    // is refused for 640x350, as 720 % 640 leaves 80.
    if (width == 0 || height == 0 || shot.width % width != 0 || shot.height % height != 0) {
        result.problem = "a " + std::to_string(shot.width) + "x" + std::to_string(shot.height) +
                         " picture cannot show a " + std::to_string(width) + "x" + std::to_string(height) +
                         " mode";
        return result;
    }
    uint32_t kx = shot.width / width, ky = shot.height / height;
    result.picture = Blank(width, height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            // For a 640x400 shot of a 320x200 mode kx = ky = 2, so mode pixel (1,0) covers shot
            // pixels (2,0) to (3,1).
            const uint8_t* first = shot.At(x * kx, y * ky);
            for (uint32_t dy = 0; dy < ky; ++dy)
                for (uint32_t dx = 0; dx < kx; ++dx)
                    if (!std::equal(first, first + 3, shot.At(x * kx + dx, y * ky + dy))) {
                        result.problem = "mode pixel " + Place(x, y) + " is not one colour in the " +
                                         std::to_string(kx) + "x" + std::to_string(ky) + " block at " +
                                         Place(x * kx, y * ky);
                        return result;
                    }
            std::copy(first, first + 3, result.picture.At(x, y));
        }
    result.ok = true;
    return result;
}

Difference Compare(const Picture& a, const Picture& b, Depth depth) {
    Difference d;
    for (uint32_t y = 0; y < a.height; ++y)
        for (uint32_t x = 0; x < a.width; ++x)
            if (!SamePixel(a.At(x, y), b.At(x, y), depth)) {
                // Rows run top down, so the first hit is the topmost, then the leftmost.
                if (d.pixels++ == 0) {
                    d.firstX = x;
                    d.firstY = y;
                }
            }
    return d;
}

Picture DiffPicture(const Picture& a, const Picture& b, Depth depth) {
    Picture out = Blank(a.width * 3, a.height);
    for (uint32_t y = 0; y < a.height; ++y)
        for (uint32_t x = 0; x < a.width; ++x) {
            std::copy(a.At(x, y), a.At(x, y) + 3, out.At(x, y));
            std::copy(b.At(x, y), b.At(x, y) + 3, out.At(a.width + x, y));
            uint8_t* map = out.At(2 * a.width + x, y);
            bool same = SamePixel(a.At(x, y), b.At(x, y), depth);
            // Matching pixels reach 63 at most (255 / 4), so white stands out.
            for (int c = 0; c < 3; ++c) map[c] = same ? uint8_t(a.At(x, y)[c] / 4) : 255;
        }
    return out;
}

}  // namespace xcheck
