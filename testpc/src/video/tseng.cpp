// Tseng Labs ET4000: to a program a VGA without the Video7 or Paradise signature.
#include "video/vga.h"

namespace testpc {
namespace {

class Tseng : public Vga {
public:
    Tseng() : Vga(false) {}
    Adapter Kind() const override { return Adapter::Tseng; }
};

}  // namespace

std::unique_ptr<VideoAdapter> MakeTseng() { return std::make_unique<Tseng>(); }

}  // namespace testpc
