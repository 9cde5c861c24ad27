// The video modes the BIOSes of the modelled adapters set, with the memory
// layout each shows and the geometry the BIOS records in its data area.
#pragma once

#include <cstdint>

namespace testpc {

// How a mode's picture lies in display memory.
enum class Layout : uint8_t {
    Text,       // character and attribute cells
    Cga4,       // 2 bits a pixel, even and odd lines 2000h apart
    Cga2,       // 1 bit a pixel, interleaved as Cga4
    Planar16,   // four planes, 1 bit a pixel in each, leftmost pixel in bit 7
    Planar2,    // planar, all colours but 0 shown alike (640x480 and 800x600 in two colours)
    Chain256,   // a byte a pixel through chain 4 (mode 13h), 64 KiB
    Banked256,  // a byte a pixel in linear memory reached through 64 KiB banks
    Linear2,    // MCGA 640x480: 1 bit a pixel, 80 bytes a line, one plane of RAM
    Linear256,  // MCGA 320x200: a byte a pixel in RAM at A0000h
};

struct ModeInfo {
    uint8_t number;
    Layout layout;
    uint16_t width, height;  // pixels (text: the 8x16 cell picture)
    uint8_t columns, rows;   // 0040:004A and 0040:0084 + 1
    uint8_t cellHeight;      // 0040:0085
    uint16_t pageSize;       // 0040:004C (0 for 64 KiB)
    uint8_t pages;           // display pages AH=05h reaches
    bool monochrome;         // monochrome CRT controller (3B4h)

    bool Graphics() const { return layout != Layout::Text; }
    // Bytes of one line in the memory the layout names.
    uint32_t Pitch() const;
};

// The modes of every BIOS the test PC models; which of them a machine can set
// is the adapter's choice. nullptr when the number is none of them.
const ModeInfo* FindModeInfo(uint8_t mode);

}  // namespace testpc
