// Small PCX files made byte by byte for the decoder's edge cases (the
// pictures from real encoders come from tests/pictures).
#pragma once
#include <cstdint>
#include <vector>

namespace build {

struct Fields {
    uint16_t width = 16, height = 2;
    uint8_t bits = 1, planes = 4;
    uint16_t bytesPerLine = 2;
    uint8_t version = 5, encoding = 1;
    uint16_t xMin = 0, yMin = 0;
    uint16_t resX = 0, resY = 0;
};

inline void PutWord(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

inline std::vector<uint8_t> Header(const Fields& f) {
    std::vector<uint8_t> h(128, 0);
    h[0] = 0x0A;
    h[1] = f.version;
    h[2] = f.encoding;
    h[3] = f.bits;
    PutWord(h, 4, f.xMin);
    PutWord(h, 6, f.yMin);
    PutWord(h, 8, uint16_t(f.xMin + f.width - 1));
    PutWord(h, 10, uint16_t(f.yMin + f.height - 1));
    PutWord(h, 12, f.resX);
    PutWord(h, 14, f.resY);
    for (int i = 0; i < 48; ++i) h[16 + i] = uint8_t(i * 5);  // distinct colours
    h[0x41] = f.planes;
    PutWord(h, 0x42, f.bytesPerLine);
    PutWord(h, 0x44, 1);
    return h;
}

// Run-length codes for the whole stream as one sequence: runs cross plane
// and line ends wherever the bytes repeat.
inline std::vector<uint8_t> EncodeStream(const std::vector<uint8_t>& stream, size_t longest = 63) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < stream.size();) {
        size_t run = 1;
        while (i + run < stream.size() && stream[i + run] == stream[i] && run < longest) ++run;
        if (run > 1 || stream[i] >= 0xC0) out.push_back(uint8_t(0xC0 | run));
        out.push_back(stream[i]);
        i += run;
    }
    return out;
}

inline std::vector<uint8_t> File(const Fields& f, const std::vector<uint8_t>& data,
                                 const std::vector<uint8_t>& tail = {}) {
    std::vector<uint8_t> bytes = Header(f);
    bytes.insert(bytes.end(), data.begin(), data.end());
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

}  // namespace build
