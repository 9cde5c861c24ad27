// The test pictures and their reference decodes, for host-side tests: the
// list in PICTURES.TXT, PPM references, and the palette a PCX file carries,
// so that a drawn index can be compared with the reference's colour.
#pragma once
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pictures {

inline std::string Path(const std::string& name) {
    return std::string(TEST_PICTURES_DIR) + "/" + name;
}

struct Entry {
    std::string file;       // 8.3, upper case
    std::string reference;  // its PPM, or "-"
    std::string twin;       // the file whose reference gives its indexes, or "-"
    int width = 0, height = 0, bits = 0, planes = 0;
    int type[3] = {};       // expected type: no chip, Paradise, Video7
    std::string note;
};

inline std::vector<Entry> List() {
    std::vector<Entry> entries;
    std::ifstream in(Path("PICTURES.TXT"));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Entry e;
        fields >> e.file >> e.reference >> e.twin >> e.width >> e.height >> e.bits >>
            e.planes >> e.type[0] >> e.type[1] >> e.type[2];
        std::getline(fields >> std::ws, e.note);
        entries.push_back(e);
    }
    return entries;
}

inline const Entry* Find(const std::vector<Entry>& entries, const std::string& file) {
    for (const Entry& e : entries)
        if (e.file == file) return &e;
    return nullptr;
}

inline std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A binary PPM (P6) or PGM (P5) with maxval 255; grey comes back as RGB.
struct Rgb {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // r, g, b per pixel, rows top down
    bool Valid() const { return width > 0 && height > 0; }
    const uint8_t* At(int x, int y) const { return &pixels[(size_t(y) * width + x) * 3]; }
};

inline Rgb ReadPnm(const std::string& path) {
    Rgb image;
    std::vector<uint8_t> bytes = ReadFile(path);
    size_t at = 0;
    auto token = [&]() {
        std::string t;
        while (at < bytes.size()) {
            char c = char(bytes[at]);
            if (c == '#') {
                while (at < bytes.size() && bytes[at] != '\n') ++at;
            } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
                if (!t.empty()) break;
                ++at;
            } else {
                t += c;
                ++at;
            }
        }
        return t;
    };
    std::string magic = token();
    if (magic != "P6" && magic != "P5") return image;
    int w = std::stoi(token()), h = std::stoi(token()), maxval = std::stoi(token());
    ++at;  // the one blank after maxval
    size_t channels = magic == "P6" ? 3 : 1;
    if (maxval != 255 || bytes.size() < at + size_t(w) * h * channels) return image;
    image.width = w;
    image.height = h;
    image.pixels.resize(size_t(w) * h * 3);
    for (size_t i = 0; i < size_t(w) * h; ++i)
        for (size_t c = 0; c < 3; ++c)
            image.pixels[i * 3 + c] = bytes[at + i * channels + (channels == 3 ? c : 0)];
    return image;
}

// The colours a PCX file's indexes stand for, as its encoder meant them: the
// end palette of a version 5 8-bit file, else the 16 header triples.
inline std::vector<uint8_t> FilePalette(const std::vector<uint8_t>& file) {
    if (file.size() < 128) return {};
    if (file[3] == 8 && file[1] == 5 && file.size() >= 128 + 769 && file[file.size() - 769] == 0x0C)
        return std::vector<uint8_t>(file.end() - 768, file.end());
    return std::vector<uint8_t>(file.begin() + 16, file.begin() + 64);
}

}  // namespace pictures
