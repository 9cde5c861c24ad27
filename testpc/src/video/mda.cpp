// IBM Monochrome Display Adapter: mode 7 only, 9x14 cells, no ROM of its own;
// 4 KiB at B0000h, seen again up to B7FFFh, nothing at B8000h.
#include "video/adapter.h"
#include "video/crtc6845.h"

namespace testpc {
namespace {

constexpr uint32_t kBase = 0xB0000, kSize = 0x1000;
constexpr uint16_t kCrtcIndex = 0x3B4, kModeControl = 0x3B8, kStatus = 0x3BA;
constexpr uint8_t kVideoEnable = 0x08;

class Mda : public RamWindowAdapter {
public:
    Mda() : RamWindowAdapter(kBase) {}
    Adapter Kind() const override { return Adapter::Mda; }
    bool MonochromeDisplay() const override { return true; }
    uint8_t FontHeight() const override { return 14; }
    std::optional<ModeInfo> BiosMode(uint8_t mode) const override { return MdaTextMode(mode); }
    // Loads the control register and the start address directly and leaves the other CRTC
    // registers as they were.
    void SetMode(const ModeInfo& mode, bool clear) override {
        mode_ = mode;
        modeControl_ = 0x29;
        crtc_[0x0C] = crtc_[0x0D] = 0;
        if (clear) FillCells(kBase, kSize, 0x20, 0x07);
    }
    // Addresses outside B0000h to B7FFFh must be refused first, since the modulo would fold any
    // address into the 4 KiB; B1005h lands at 005h, the same byte as B0005h.
    std::optional<uint32_t> Landing(uint32_t linear) const override {
        if (linear < kBase || linear >= kBase + 0x8000) return std::nullopt;
        return (linear - kBase) % kSize;
    }
    uint8_t DisplayByte(uint32_t offset, int) const override { return ram_[kBase + offset % kSize]; }
    // Bit 0 horizontal drive, bit 3 video; bit 7 never changes on an MDA.
    std::optional<uint8_t> PortRead(uint16_t port, uint64_t time) override {
        if (auto value = crtc_.Read(port)) return value;
        switch (port) {
            // The first quarter of each line period counts as horizontal drive: 71h then, 70h for
            // the rest.
            case kStatus: return uint8_t(0x70 | (time % kLineInstructions < kLineInstructions / 4 ? 0x01 : 0));
        }
        return std::nullopt;
    }
    bool PortWrite(uint16_t port, uint8_t value) override {
        // The CRT controller is offered the port first; a port that neither it nor the switch
        // knows gives false.
        if (crtc_.Write(port, value)) return true;
        switch (port) {
            case kModeControl: modeControl_ = value; return true;
        }
        return false;
    }
    bool VideoEnabled() const override { return modeControl_ & kVideoEnable; }
    // The start address counts cells of two bytes: 850h gives 10A0h, which wraps to A0h, the
    // second row of 80 columns.
    uint32_t TextOrigin() const override { return (crtc_.Start() * 2) % kSize; }

private:
    Crtc6845 crtc_{kCrtcIndex};
    // Bit 3 is set in 29h, so video is on even before a mode set.
    uint8_t modeControl_ = 0x29;
};

}  // namespace

std::unique_ptr<VideoAdapter> MakeMda() { return std::make_unique<Mda>(); }

}  // namespace testpc
