// Paradise (Western Digital) VGA: its BIOS carries "PARADISE" near the start.
#include <cstring>

#include "video/vga.h"

namespace testpc {
namespace {

class Paradise : public Vga {
public:
    Paradise() : Vga(false) {}
    Adapter Kind() const override { return Adapter::Paradise; }
    bool BuildRom(uint8_t* rom) const override {
        Vga::BuildRom(rom);
        std::memcpy(rom + 0x7D, "VGA=PARADISE", 12);
        return true;
    }
};

}  // namespace

std::unique_ptr<VideoAdapter> MakeParadise() { return std::make_unique<Paradise>(); }

}  // namespace testpc
