// 8-bit RGB pictures and their PNG files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace xcheck {

struct Picture {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;  // rows top down, 3 bytes a pixel

    const uint8_t* At(uint32_t x, uint32_t y) const { return &rgb[(size_t(y) * width + x) * 3]; }
    uint8_t* At(uint32_t x, uint32_t y) { return &rgb[(size_t(y) * width + x) * 3]; }
};

Picture Blank(uint32_t width, uint32_t height);

// Any PNG (palette, grey, 16-bit, alpha) as 8-bit RGB; false with a reason.
bool ReadPng(const std::string& path, Picture& picture, std::string& error);
bool WritePng(const std::string& path, const Picture& picture, std::string& error);

}  // namespace xcheck
