// Hercules Graphics Card: an MDA whose status bit 7 follows vertical sync
// (low while the retrace runs). Its 720x348 graphics page plugs in here.
#include "video/adapter.h"

namespace testpc {
namespace {

class Hercules : public VideoAdapter {
public:
    Adapter Kind() const override { return Adapter::Hercules; }
    bool MonochromeDisplay() const override { return true; }
    bool SupportsMode(uint8_t mode) const override { return mode == 7; }
    uint8_t FontHeight() const override { return 14; }
    uint8_t StatusPort(uint16_t, uint64_t time) const override {
        bool sync = time % kFrameInstructions < kSyncInstructions;
        bool hsync = time % kLineInstructions < kLineInstructions / 4;
        return uint8_t(0x70 | (sync ? 0 : 0x80) | (hsync ? 0x01 : 0));
    }
};

}  // namespace

std::unique_ptr<VideoAdapter> MakeHercules() { return std::make_unique<Hercules>(); }

}  // namespace testpc
