// IBM Color Graphics Adapter: modes 0 to 6, 8x8 cells, no ROM of its own and
// none of the later identifying BIOS calls; 3DAh shows retrace (bit 0) and
// vertical sync (bit 3).
#include "video/adapter.h"

namespace testpc {
namespace {

class Cga : public VideoAdapter {
public:
    Adapter Kind() const override { return Adapter::Cga; }
    bool MonochromeDisplay() const override { return false; }
    bool SupportsMode(uint8_t mode) const override { return mode <= 6; }
    uint8_t FontHeight() const override { return 8; }
};

}  // namespace

std::unique_ptr<VideoAdapter> MakeCga() { return std::make_unique<Cga>(); }

}  // namespace testpc
