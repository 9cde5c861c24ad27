/*
 * Supplies the VGA's BIOS answers and ROM image; the display itself is inherited. Paradise calls
 * BuildRom first and then adds its own strings.
 */
#include "video/vga.h"

#include <cstring>

namespace testpc {

bool Vga::EgaConfiguration(EgaInfo& info, uint8_t mode) const {
    info.bh = (mode == 7 || mode == 0x0F) ? 1 : 0;
    info.bl = 3;
    info.ch = 0;
    info.cl = mono_ ? 0x0B : 0x09;
    return true;
}

bool Vga::DisplayCombination(uint8_t, uint8_t& active, uint8_t& alternate) const {
    active = mono_ ? 7 : 8;
    alternate = 0;
    return true;
}

bool Vga::BuildRom(uint8_t* rom) const {
    rom[0] = 0x55;
    rom[1] = 0xAA;
    // The length counts 512-byte blocks: 64 * 512 = 32768.
    rom[2] = 64;  // 32 KiB
    std::memcpy(rom + 0x1E, "IBM", 3);
    return true;
}

std::unique_ptr<VideoAdapter> MakeVga(bool monochromeDisplay) { return std::make_unique<Vga>(monochromeDisplay); }

}  // namespace testpc
