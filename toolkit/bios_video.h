// The video BIOS calls and BIOS data the screen modules share.
#pragma once
#include <stdint.h>

constexpr uint16_t kBiosDataSegment = 0x0040;
constexpr uint16_t kBiosPageBytes = 0x004C;    // size of one display page
constexpr uint16_t kBiosCrtcPort = 0x0063;     // 3B4h mono, 3D4h colour
constexpr uint16_t kBiosLastTextRow = 0x0084;  // rows - 1, EGA and later
constexpr uint8_t kMonochromeCrtcLow = 0xB4;
constexpr uint16_t kColourSegment = 0xB800;
constexpr uint16_t kMonochromeSegment = 0xB000;
constexpr uint16_t kColourStatusPort = 0x3DA;

// The active CRT controller is the monochrome one.
bool MonochromeCrtc();
// Interrupt 10h AH = 12h, BL = 10h came back with BL changed.
bool EgaAnswers();

struct VideoState {
    uint8_t mode;
    uint8_t columns;
    uint8_t activePage;
    uint8_t unused = 0;  // four bytes come back in a register, three through memory
};
// BIOS function 0Fh.
VideoState ReadVideoState();
