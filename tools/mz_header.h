// The rules every DOS executable of ours keeps in its MZ header.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct MzReport {
    std::vector<std::string> failures;  // one line per broken rule
    uint32_t imageBytes = 0;            // load image, header excluded
    uint32_t segmentBytes = 0;          // image plus minimum allocation
    uint32_t appendedBytes = 0;         // bytes behind the last page
};

MzReport CheckMzHeader(const std::vector<uint8_t>& file);
