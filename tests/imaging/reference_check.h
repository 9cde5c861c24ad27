// Comparing a drawn picture (palette indexes) with its encoder's decode.
#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include "picture_files.h"
#include "pcx_decoder.h"

namespace reference {

struct Result {
    int compared = 0;
    int wrong = 0;
    std::string first;  // where the first wrong pixel is
};

// The reference of an entry, or of its twin.
inline const pictures::Entry& Source(const std::vector<pictures::Entry>& all, const pictures::Entry& e) {
    return e.reference != "-" ? e : *pictures::Find(all, e.twin);
}

// Every pixel of the picture inside the surface, drawn at (x, y): the index
// must stand for the reference's colour in the file's own palette; on a
// 2-colour surface 1 must be where the brighter of the file's two colours is.
inline Result Compare(const std::vector<pictures::Entry>& all, const pictures::Entry& e,
                      const Surface& s, int x0, int y0,
                      const std::function<uint8_t(int, int)>& indexAt) {
    const pictures::Entry& from = Source(all, e);
    pictures::Rgb ref = pictures::ReadPnm(pictures::Path(from.reference));
    std::vector<uint8_t> palette = pictures::FilePalette(pictures::ReadFile(pictures::Path(from.file)));
    const bool mono = s.bitsPerPixel * s.planes == 1;
    const uint8_t* c0 = &palette[0];
    const uint8_t* c1 = &palette[3];
    const uint8_t* bright = c1[0] + c1[1] + c1[2] >= c0[0] + c0[1] + c0[2] ? c1 : c0;
    auto same = [](const uint8_t* a, const uint8_t* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; };
    Result r;
    const int w = std::min<int>(ref.width, s.width - x0), h = std::min<int>(ref.height, s.height - y0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t index = indexAt(x0 + x, y0 + y);
            const uint8_t* want = ref.At(x, y);
            bool ok = mono ? (index == 1) == same(want, bright) : same(&palette[size_t(index) * 3], want);
            ++r.compared;
            if (!ok && r.wrong++ == 0)
                r.first = "pixel " + std::to_string(x) + "," + std::to_string(y) + " index " + std::to_string(index);
        }
    return r;
}

}  // namespace reference
