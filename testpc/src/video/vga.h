// The VGA and its BIOS, the base of the Super VGA models.
#pragma once

#include "video/ega_vga.h"

namespace testpc {

class Vga : public EgaVga {
public:
    explicit Vga(bool monoDisplay, uint32_t memoryBytes = 256 * 1024)
        : EgaVga(true, monoDisplay, memoryBytes), mono_(monoDisplay) {}
    Adapter Kind() const override { return mono_ ? Adapter::VgaMono : Adapter::VgaColour; }
    bool MonochromeDisplay() const override { return mono_; }
    uint8_t FontHeight() const override { return 16; }
    bool EgaConfiguration(EgaInfo& info, uint8_t mode) const override;
    // Active display 7 (analog monochrome) or 8 (analog colour), no alternate.
    bool DisplayCombination(uint8_t mode, uint8_t& active, uint8_t& alternate) const override;
    bool LoadsFonts() const override { return true; }
    bool BuildRom(uint8_t* rom) const override;

protected:
    bool SupportsMode(uint8_t mode) const override { return mode <= 7 || (mode >= 0x0D && mode <= 0x13); }
    bool mono_;
};

}  // namespace testpc
