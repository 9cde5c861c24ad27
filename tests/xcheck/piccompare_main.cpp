// piccompare [--rgb565] WIDTH HEIGHT A.png B.png [DIFF.png]
//   Compares two pictures of a WIDTH x HEIGHT mode, each sampled at that size;
//   on a difference writes DIFF.png (A, B, the differing pixels). --rgb565:
//   one of them comes from a 16-bit surface (red and blue at 5 bits). Exit 0
//   the same, 1 different, 2 unusable input.
// piccompare --sample WIDTH HEIGHT SHOT.png OUT.png
//   Writes SHOT sampled at the mode's size.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "picture_compare.h"

using namespace xcheck;

namespace {
int Usage() {
    std::fprintf(stderr,
                 "usage: piccompare [--rgb565] WIDTH HEIGHT A.png B.png [DIFF.png]\n"
                 "       piccompare --sample WIDTH HEIGHT SHOT.png OUT.png\n");
    return 2;
}

bool Load(const char* path, uint32_t width, uint32_t height, Picture& out) {
    Picture shot;
    std::string error;
    if (!ReadPng(path, shot, error)) {
        std::fprintf(stderr, "piccompare: %s\n", error.c_str());
        return false;
    }
    Sampled s = SampleAtModeSize(shot, width, height);
    if (!s.ok) {
        std::fprintf(stderr, "piccompare: %s: %s\n", path, s.problem.c_str());
        return false;
    }
    out = std::move(s.picture);
    return true;
}

bool Size(const char* text, uint32_t& value) {
    char* end = nullptr;
    unsigned long v = std::strtoul(text, &end, 10);
    if (end == text || *end != 0 || v == 0 || v > 4096) return false;
    value = uint32_t(v);
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    uint32_t width = 0, height = 0;
    std::string error;
    if (argc == 6 && std::string(argv[1]) == "--sample") {
        Picture p;
        if (!Size(argv[2], width) || !Size(argv[3], height)) return Usage();
        if (!Load(argv[4], width, height, p)) return 2;
        if (!WritePng(argv[5], p, error)) {
            std::fprintf(stderr, "piccompare: %s\n", error.c_str());
            return 2;
        }
        return 0;
    }
    Depth depth = Depth::Dac6;
    if (argc > 1 && std::string(argv[1]) == "--rgb565") {
        depth = Depth::Rgb565;
        --argc;
        ++argv;
    }
    if (argc != 5 && argc != 6) return Usage();
    if (!Size(argv[1], width) || !Size(argv[2], height)) return Usage();
    Picture a, b;
    if (!Load(argv[3], width, height, a) || !Load(argv[4], width, height, b)) return 2;
    Difference d = Compare(a, b, depth);
    if (d.pixels == 0) return 0;
    const uint8_t* pa = a.At(d.firstX, d.firstY);
    const uint8_t* pb = b.At(d.firstX, d.firstY);
    std::printf("%llu pixels differ; the first at (%u,%u): %02X%02X%02X in %s, %02X%02X%02X in %s\n",
                static_cast<unsigned long long>(d.pixels), d.firstX, d.firstY, pa[0], pa[1], pa[2], argv[3],
                pb[0], pb[1], pb[2], argv[4]);
    if (argc == 6) {
        if (!WritePng(argv[5], DiffPicture(a, b, depth), error)) {
            std::fprintf(stderr, "piccompare: %s\n", error.c_str());
            return 2;
        }
        std::printf("differences: %s\n", argv[5]);
    }
    return 1;
}
