// IBM MCGA (PS/2 models 25 and 30): colour CRT controller only, no EGA BIOS
// call, INT 10h 1A00h answers 0Ch (analog colour) or 0Bh (analog monochrome).
#include "video/adapter.h"

namespace testpc {
namespace {

class Mcga : public VideoAdapter {
public:
    explicit Mcga(bool mono) : mono_(mono) {}
    Adapter Kind() const override { return mono_ ? Adapter::McgaMono : Adapter::McgaColour; }
    bool MonochromeDisplay() const override { return false; }
    bool SupportsMode(uint8_t mode) const override { return mode <= 6 || mode == 0x11 || mode == 0x13; }
    uint8_t FontHeight() const override { return 16; }
    bool DisplayCombination(uint8_t, uint8_t& active, uint8_t& alternate) const override {
        active = mono_ ? 0x0B : 0x0C;
        alternate = 0;
        return true;
    }

private:
    bool mono_;
};

}  // namespace

std::unique_ptr<VideoAdapter> MakeMcga(bool monochromeDisplay) { return std::make_unique<Mcga>(monochromeDisplay); }

}  // namespace testpc
