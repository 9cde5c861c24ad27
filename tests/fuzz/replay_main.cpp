// Runs the fuzz target on inputs without libFuzzer, so the normal build
// replays them under the sanitizers:
//   kit_fuzz_replay FILE.hex...            kept crash inputs, in hexadecimal
//   kit_fuzz_replay --pictures PATH...     PCX files (or folders of them),
//                                          each drawn into every display type
//                                          with each work area and place
// Ends with status 0 when every input ran through (a fault aborts).
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {
std::vector<uint8_t> FromHex(const std::string& text) {
    std::vector<uint8_t> bytes;
    int high = -1;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) continue;
        int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        if (high < 0) {
            high = v;
        } else {
            bytes.push_back(uint8_t(high << 4 | v));
            high = -1;
        }
    }
    return bytes;
}

std::vector<uint8_t> Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
        std::exit(2);
    }
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (path.extension() == ".hex") return FromHex(content);
    return std::vector<uint8_t>(content.begin(), content.end());
}

bool IsPcx(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    for (char& c : extension) c = char(std::toupper(static_cast<unsigned char>(c)));
    return extension == ".PCX";
}

// Files named, and the PCX files of folders named, in name order.
std::vector<std::filesystem::path> Expand(char** first, char** last) {
    std::vector<std::filesystem::path> files;
    for (char** a = first; a != last; ++a) {
        if (!std::filesystem::is_directory(*a)) {
            files.push_back(*a);
            continue;
        }
        std::vector<std::filesystem::path> inside;
        for (const auto& entry : std::filesystem::directory_iterator(*a))
            if (entry.is_regular_file() && IsPcx(entry.path())) inside.push_back(entry.path());
        std::sort(inside.begin(), inside.end());
        files.insert(files.end(), inside.begin(), inside.end());
    }
    return files;
}
}  // namespace

int main(int argc, char** argv) {
    const bool pictures = argc > 1 && std::string(argv[1]) == "--pictures";
    long ran = 0;
    for (const std::filesystem::path& path : Expand(argv + 1 + pictures, argv + argc)) {
        std::vector<uint8_t> bytes = Contents(path);
        if (!pictures) {
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            ++ran;
            continue;
        }
        // Option byte 0: each type and the rules' own choice; byte 1: each
        // work area at the top left, the largest at the other places, and
        // each failing read or seek.
        std::vector<uint8_t> input(2);
        input.insert(input.end(), bytes.begin(), bytes.end());
        // 33 to 36: the Tseng types on an ET3000.
        for (uint8_t type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                             33, 34, 35, 36})
            for (uint8_t options : {0x00, 0x01, 0x02, 0x03, 0x04, 0x08, 0x0C, 0x10, 0x20, 0x30}) {
                input[0] = type;
                input[1] = options;
                LLVMFuzzerTestOneInput(input.data(), input.size());
                ++ran;
            }
    }
    std::printf("replay: %ld inputs ran through\n", ran);
    return 0;
}
