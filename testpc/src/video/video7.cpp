// Video Seven VGA: INT 10h AX=6F00h (extended installation check) answers BX='V7'.
#include "video/vga.h"

namespace testpc {
namespace {

class Video7 : public Vga {
public:
    Video7() : Vga(false) {}
    Adapter Kind() const override { return Adapter::Video7; }
    bool ExtendedCall(Call& call) override {
        if (call.ax != 0x6F00) return false;
        call.bx = 0x5637;
        return true;
    }
};

}  // namespace

std::unique_ptr<VideoAdapter> MakeVideo7() { return std::make_unique<Video7>(); }

}  // namespace testpc
