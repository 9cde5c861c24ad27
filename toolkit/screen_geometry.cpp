/*
 * Does the arithmetic that keeps cell writes inside a text page. It runs in 32 bits so that large
 * or negative 16-bit coordinates cannot wrap, and what does not fit is cut or refused.
 */
#include "screen_geometry.h"

namespace {
constexpr int32_t kLongestSide = 255;
constexpr uint32_t kTextWindowBytes = 0x8000;  // B000h and B800h each reach 32 KiB
}

uint16_t CellsOnPage(int32_t start, uint16_t count, uint16_t pageBytes) {
    if (start < 0 || start >= int32_t(pageBytes)) return 0;
    uint16_t room = uint16_t((int32_t(pageBytes) - start) / 2);
    return count < room ? count : room;
}

bool RectangleOnPage(int16_t top, int16_t left, int16_t bottom, int16_t right,
                     int16_t minimumSide, uint16_t columns, uint16_t pageBytes) {
    if (top < 1 || left < 1 || right > int32_t(columns)) return false;
    int32_t height = int32_t(bottom) - top + 1;
    int32_t width = int32_t(right) - left + 1;
    if (height < minimumSide || width < minimumSide) return false;
    if (height > kLongestSide || width > kLongestSide) return false;
    // Only the last row is measured, up to its right column: row 25, column 80 of 80 ends at 24 *
    // 160 + 160 = 4000.
    int32_t end = (int32_t(bottom) - 1) * columns * 2 + int32_t(right) * 2;
    return end <= int32_t(pageBytes);
}

uint16_t WritablePageBytes(uint16_t biosPageBytes, uint16_t rows, uint16_t columns, uint16_t pageStart) {
    uint32_t needed = uint32_t(rows) * columns * 2;
    uint32_t bytes = biosPageBytes > needed ? biosPageBytes : needed;
    // At most 0x8000, so the cast below loses nothing.
    uint32_t room = pageStart < kTextWindowBytes ? kTextWindowBytes - pageStart : 0;
    return uint16_t(bytes < room ? bytes : room);
}
