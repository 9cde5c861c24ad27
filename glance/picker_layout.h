// Where the file picker's window stands and which colours it uses.
#pragma once
#include <stdint.h>

struct PickerColours {
    uint8_t list;
    uint8_t highlight;
    uint8_t frame;
};

// The colour set for codes above 4 other than 6 and 8 (the mono VGA and
// MCGA modes); the monochrome set for the rest, a CGA included.
constexpr PickerColours PickerColoursFor(int16_t adapterCode) {
    bool colour = adapterCode > 4 && adapterCode != 6 && adapterCode != 8;
    return colour ? PickerColours{0x70, 0x17, 0x38} : PickerColours{0x70, 0x07, 0x07};
}

inline constexpr uint16_t kPickerMostRows = 15;
inline constexpr int16_t kPickerTop = 2;
inline constexpr int16_t kPickerLeft = 62;
inline constexpr int16_t kPickerRight = 75;
inline constexpr int16_t kPickerListRow = 3;
inline constexpr int16_t kPickerListColumn = 63;
inline constexpr uint16_t kPickerNameWidth = 12;

constexpr uint16_t PickerRows(uint16_t fileCount) {
    return fileCount < kPickerMostRows ? fileCount : kPickerMostRows;
}
constexpr int16_t PickerBottom(uint16_t rows) { return int16_t(rows + 3); }
