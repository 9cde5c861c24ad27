// Writes the sample pictures of ./run's drive: one PCX file for each kind of
// display, drawn from simple formulas so that nothing binary is kept in the
// repository.
//   make_sample_pcx FOLDER
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// One sample file. The colour function is asked again for each plane, so it must answer the same
// for the same pixel.
struct Picture {
    const char* file;
    uint16_t width, height;
    uint8_t bitsPerPixel, planes;
    std::function<uint8_t(int x, int y)> colour;  // palette index of a pixel
};

void PutWord(std::vector<uint8_t>& out, size_t at, uint16_t value) {
    out[at] = uint8_t(value);
    out[at + 1] = uint8_t(value >> 8);
}

// Standard 16-colour palette (as the EGA shows it), 6-bit levels scaled to 8.
constexpr uint8_t kSixteen[16][3] = {
    {0, 0, 0},       {0, 0, 170},   {0, 170, 0},   {0, 170, 170},
    {170, 0, 0},     {170, 0, 170}, {170, 85, 0},  {170, 170, 170},
    {85, 85, 85},    {85, 85, 255}, {85, 255, 85}, {85, 255, 255},
    {255, 85, 85},   {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};

// One scan line of one plane, run-length encoded the PCX way.
void EncodeLine(const std::vector<uint8_t>& line, std::vector<uint8_t>& out) {
    for (size_t i = 0; i < line.size();) {
        size_t run = 1;
        while (i + run < line.size() && line[i + run] == line[i] && run < 63) ++run;
        // Bytes from 0xC0 up carry a count in their low six bits, hence the limit of 63. A lone
        // byte that high needs a count of 1 or it would be read as one: 0xFF becomes C1 FF.
        if (run > 1 || line[i] >= 0xC0) out.push_back(uint8_t(0xC0 | run));
        out.push_back(line[i]);
        i += run;
    }
}

// Builds the whole file in memory: a 128-byte header, the rows from top to bottom with their
// planes one after another, and for 8-bit pictures a palette at the end.
std::vector<uint8_t> Encode(const Picture& p) {
    const int bitsPerLine = p.width * p.bitsPerPixel;
    // Rounded up to an even number of bytes: 17 bits would take 4, 720 bits take 90.
    const uint16_t bytesPerLine = uint16_t(((bitsPerLine + 15) / 16) * 2);
    std::vector<uint8_t> out(128, 0);
    out[0] = 0x0A;
    out[1] = 5;
    out[2] = 1;
    out[3] = p.bitsPerPixel;
    PutWord(out, 4, 0);
    PutWord(out, 6, 0);
    PutWord(out, 8, uint16_t(p.width - 1));
    PutWord(out, 10, uint16_t(p.height - 1));
    PutWord(out, 12, p.width);  // the resolution fields carry the screen size
    PutWord(out, 14, p.height);
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) out[16 + i * 3 + c] = kSixteen[i][c];
    out[0x41] = p.planes;
    PutWord(out, 0x42, bytesPerLine);
    PutWord(out, 0x44, 1);

    std::vector<uint8_t> line(bytesPerLine);
    for (int y = 0; y < p.height; ++y) {
        for (int plane = 0; plane < p.planes; ++plane) {
            // Pixels are ORed in below, so the previous plane's bits must go first.
            std::fill(line.begin(), line.end(), 0);
            for (int x = 0; x < p.width; ++x) {
                uint8_t index = p.colour(x, y);
                // Plane n holds bit n of the index: index 5 sets the pixel in planes 0 and 2.
                uint8_t value = p.planes > 1 ? uint8_t((index >> plane) & 1) : index;
                int bit = x * p.bitsPerPixel;
                // The leftmost pixel takes the highest bits: at 2 bits each, x = 5 starts at bit
                // 10, so it lands in byte 1 shifted by 4.
                int shift = 8 - p.bitsPerPixel - (bit % 8);
                line[bit / 8] |= uint8_t((value & ((1 << p.bitsPerPixel) - 1)) << shift);
            }
            EncodeLine(line, out);
        }
    }
    if (p.bitsPerPixel == 8) {
        // Readers look for this marker 769 bytes before the end of the file, so nothing may follow
        // the 256 colours.
        out.push_back(0x0C);
        for (int i = 0; i < 256; ++i) {  // a warm ramp: black, red, orange, white
            // Entry 100 gives red 300 cut to 255, green 45 and blue 0.
            out.push_back(uint8_t(std::min(255, i * 3)));
            out.push_back(uint8_t(std::max(0, std::min(255, (i - 85) * 3))));
            out.push_back(uint8_t(std::max(0, (i - 170) * 3)));
        }
    }
    return out;
}

// Numbers the rings around (cx, cy), each 12 units wide, starting again after modulo of them.
// Height counts 1.2 times: 35 pixels below the centre is ring 3, 35 to the side ring 2.
uint8_t Rings(int x, int y, int cx, int cy, int modulo) {
    double r = std::hypot(x - cx, (y - cy) * 1.2);
    return uint8_t(int(r / 12) % modulo);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_pcx FOLDER\n");
        return 2;
    }
    // In VGA256.PCX the ramp across a row is worked out before the XOR, which flips bit 4 in every
    // second band of 16 rows. In SVGA256.PCX the product wraps at 256: ring 29 gives 261, stored
    // as 5.
    const std::vector<Picture> pictures = {
        {"CGA4.PCX", 320, 200, 2, 1, [](int x, int y) { return uint8_t(((x / 40) + (y / 25)) % 4); }},
        {"CGA2.PCX", 640, 200, 1, 1, [](int x, int y) { return uint8_t(((x ^ y) >> 3) & 1); }},
        {"EGA16.PCX", 640, 350, 1, 4, [](int x, int y) { return Rings(x, y, 320, 175, 16); }},
        {"VGA16.PCX", 640, 480, 1, 4, [](int x, int y) { return Rings(x, y, 320, 240, 16); }},
        {"VGA256.PCX", 320, 200, 8, 1, [](int x, int y) { return uint8_t((x * 255) / 319 ^ (y & 16)); }},
        {"HERC.PCX", 720, 348, 1, 1, [](int x, int y) { return uint8_t(Rings(x, y, 360, 174, 2)); }},
        {"SVGA256.PCX", 800, 600, 8, 1, [](int x, int y) { return uint8_t(Rings(x, y, 400, 300, 256) * 9); }},
    };
    const std::string folder = argv[1];
    for (const Picture& p : pictures) {
        std::vector<uint8_t> bytes = Encode(p);
        std::string path = folder + "/" + p.file;
        FILE* f = std::fopen(path.c_str(), "wb");
        // The first failure ends the run; pictures written before it stay.
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
            std::fprintf(stderr, "make_sample_pcx: cannot write %s\n", path.c_str());
            return 1;
        }
        std::fclose(f);
    }
    // Not a picture at all, to show the message for invalid files.
    std::string path = folder + "/NOTPCX.PCX";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 1;
    std::fputs("This file only has a PCX name.\r\n", f);
    std::fclose(f);
    return 0;
}
