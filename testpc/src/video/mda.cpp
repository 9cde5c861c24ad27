// IBM Monochrome Display Adapter: mode 7 only, 9x14 cells, no ROM of its own.
#include "video/adapter.h"

namespace testpc {
namespace {

class Mda : public VideoAdapter {
public:
    Adapter Kind() const override { return Adapter::Mda; }
    bool MonochromeDisplay() const override { return true; }
    bool SupportsMode(uint8_t mode) const override { return mode == 7; }
    uint8_t FontHeight() const override { return 14; }
    // Bit 0 horizontal drive, bit 3 video; bit 7 never changes on an MDA.
    uint8_t StatusPort(uint16_t, uint64_t time) const override {
        return uint8_t(0x70 | (time % kLineInstructions < kLineInstructions / 4 ? 0x01 : 0));
    }
};

}  // namespace

std::unique_ptr<VideoAdapter> MakeMda() { return std::make_unique<Mda>(); }

}  // namespace testpc
