// IBM Enhanced Graphics Adapter (256 KiB) with a colour or a monochrome
// display; its BIOS answers INT 10h 12h/10h with the switch settings read at
// power-on. Its registers are write-only; its palette registers drive the
// display's six colour lines directly.
#include <cstring>

#include "video/ega_vga.h"

namespace testpc {
namespace {

class Ega : public EgaVga {
public:
    Ega(bool mono, uint8_t switches) : EgaVga(false, mono, 256 * 1024), mono_(mono), switches_(switches) {}
    Adapter Kind() const override { return mono_ ? Adapter::EgaMono : Adapter::EgaColour; }
    bool MonochromeDisplay() const override { return mono_; }
    uint8_t FontHeight() const override { return 14; }
    bool EgaConfiguration(EgaInfo& info, uint8_t) const override {
        info.bh = mono_ ? 1 : 0;
        info.bl = 3;
        info.ch = 0;
        info.cl = switches_;
        return true;
    }
    bool LoadsFonts() const override { return true; }
    bool BuildRom(uint8_t* rom) const override {
        rom[0] = 0x55;
        rom[1] = 0xAA;
        rom[2] = 32;  // 16 KiB
        std::memcpy(rom + 0x1E, "IBM", 3);
        return true;
    }

protected:
    bool SupportsMode(uint8_t mode) const override {
        return mono_ ? (mode == 7 || mode == 0x0F) : (mode <= 6 || (mode >= 0x0D && mode <= 0x10));
    }

private:
    bool mono_;
    uint8_t switches_;
};

}  // namespace

std::unique_ptr<VideoAdapter> MakeEga(bool monochrome, uint8_t switches) {
    return std::make_unique<Ega>(monochrome, switches);
}

}  // namespace testpc
