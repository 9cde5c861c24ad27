// Hercules Graphics Card: an MDA with 64 KiB and a 720x348 graphics page.
// Its status bit 7 follows vertical sync (low while the retrace runs). The
// configuration switch 3BFh allows the graphics bit (bit 0) and the second
// page (bit 1), which also puts the upper 32 KiB at B8000h; without it
// nothing answers there. Mode control 3B8h: bit 1 graphics, bit 3 video on,
// bit 5 blink, bit 7 shows page 1; a bit the switch does not allow cannot be
// set, but can always be cleared. The picture's size and interleave follow
// the 6845: characters of 16 pixels (R1), rows (R6) of R9 + 1 lines, line n of
// a row 2000h * n into memory; the BIOS's mode 7 loads the text values, so a
// program that switches to graphics without the 720x348 table sees a wreck.
#include "video/adapter.h"
#include "video/crtc6845.h"

namespace testpc {
namespace {

constexpr uint32_t kBase = 0xB0000, kPage = 0x8000;
constexpr uint16_t kCrtcIndex = 0x3B4, kModeControl = 0x3B8, kStatus = 0x3BA, kConfig = 0x3BF;
enum : uint8_t { kGraphics = 0x02, kVideoEnable = 0x08, kPage1 = 0x80 };
enum : uint8_t { kAllowGraphics = 0x01, kAllowPage1 = 0x02 };
constexpr uint8_t kTextCrtc[12] = {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06, 0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C};
enum : uint8_t { kHorizontalDisplayed = 1, kVerticalDisplayed = 6, kMaxScanLine = 9 };

class Hercules : public RamWindowAdapter {
public:
    Hercules() : RamWindowAdapter(kBase) {}
    Adapter Kind() const override { return Adapter::Hercules; }
    bool MonochromeDisplay() const override { return true; }
    uint8_t FontHeight() const override { return 14; }
    std::optional<ModeInfo> BiosMode(uint8_t mode) const override { return MdaTextMode(mode); }
    // The BIOS knows only the MDA: its mode 7 clears the first 4 KiB.
    void SetMode(const ModeInfo& mode, bool clear) override {
        mode_ = mode;
        PortWrite(kModeControl, 0x29);
        for (int i = 0; i < 12; ++i) crtc_[i] = kTextCrtc[i];
        crtc_[0x0C] = crtc_[0x0D] = 0;
        if (clear) FillCells(kBase, 0x1000, 0x20, 0x07);
    }
    std::optional<uint32_t> Landing(uint32_t linear) const override {
        if (linear < kBase) return std::nullopt;
        uint32_t offset = linear - kBase;
        if (offset >= kPage && !(config_ & kAllowPage1)) return std::nullopt;
        return offset;
    }
    uint8_t DisplayByte(uint32_t offset, int) const override { return ram_[kBase + (offset & 0xFFFF)]; }
    std::optional<uint8_t> PortRead(uint16_t port, uint64_t time) override {
        if (auto value = crtc_.Read(port)) return value;
        switch (port) {
            case kStatus: {
                bool sync = time % kFrameInstructions < kSyncInstructions;
                bool hsync = time % kLineInstructions < kLineInstructions / 4;
                return uint8_t(0x70 | (sync ? 0 : 0x80) | (hsync ? 0x01 : 0));
            }
        }
        return std::nullopt;
    }
    bool PortWrite(uint16_t port, uint8_t value) override {
        if (crtc_.Write(port, value)) return true;
        switch (port) {
            case kConfig: config_ = value; return true;
            case kModeControl: {
                uint8_t keep = modeControl_ & value & (kGraphics | kPage1);  // set bits may stay
                uint8_t allowed = uint8_t(((config_ & kAllowGraphics) ? kGraphics : 0) | ((config_ & kAllowPage1) ? kPage1 : 0));
                modeControl_ = uint8_t((value & ~(kGraphics | kPage1)) | keep | (value & allowed));
                return true;
            }
        }
        return false;
    }
    bool VideoEnabled() const override { return modeControl_ & kVideoEnable; }
    uint32_t TextOrigin() const override { return crtc_.Start() * 2; }
    bool GraphicsPicture(Picture& picture) const override {
        if (!(modeControl_ & kGraphics)) return false;
        IndexFrame& f = picture.frame;
        const int pitch = Pitch(), lines = Lines();
        f.width = pitch * 8;
        f.height = (crtc_[kVerticalDisplayed] & 0x7F) * lines;
        f.pixels.assign(size_t(f.width) * f.height, 0);
        const uint32_t origin = Origin();
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                uint32_t at = origin + 0x2000 * uint32_t(y % lines) + uint32_t(pitch * (y / lines) + x / 8);
                f.pixels[size_t(y) * f.width + x] = uint8_t((ram_[kBase + (at & 0xFFFF)] >> (7 - x % 8)) & 1);
            }
        picture.colours.fill(0);
        if (modeControl_ & kVideoEnable) picture.colours[1] = 0xAAAAAA;
        return true;
    }
    std::vector<AddressRange> VisibleGraphics() const override {
        std::vector<AddressRange> out;
        if (!(modeControl_ & kGraphics)) return out;
        for (int line = 0; line < Lines(); ++line) {
            uint32_t begin = (Origin() + uint32_t(line) * 0x2000) & 0xFFFF;
            out.push_back({begin, begin + uint32_t(Pitch() * (crtc_[kVerticalDisplayed] & 0x7F))});
        }
        return out;
    }

private:
    int Pitch() const { return 2 * (crtc_[kHorizontalDisplayed] & 0x7F); }  // bytes a row
    int Lines() const { return (crtc_[kMaxScanLine] & 0x1F) + 1; }
    uint32_t Origin() const { return ((modeControl_ & kPage1) ? kPage : 0) + crtc_.Start() * 2; }
    Crtc6845 crtc_{kCrtcIndex};
    uint8_t modeControl_ = 0x29, config_ = 0;
};

}  // namespace

std::unique_ptr<VideoAdapter> MakeHercules() { return std::make_unique<Hercules>(); }

}  // namespace testpc
