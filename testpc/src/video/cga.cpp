// IBM Color Graphics Adapter: modes 0 to 6, 8x8 cells, 16 KiB at B8000h
// (seen again at BC000h), nothing at B0000h; no ROM of its own and none of
// the later identifying BIOS calls. 3DAh shows retrace (bit 0) and vertical
// sync (bit 3); 3D8h and 3D9h decide what shows.
#include <cstring>

#include "video/cga_graphics.h"
#include "video/crtc6845.h"

namespace testpc {
namespace {

constexpr uint32_t kBase = 0xB8000, kSize = 0x4000;
constexpr uint16_t kCrtcIndex = 0x3D4, kModeControl = 0x3D8, kColourSelect = 0x3D9,
                   kStatus = 0x3DA;

// Display memory stays in the attached RAM; the card itself adds the CRTC and two registers. The
// picture follows those registers, while the pixel calls follow the mode last set through the
// BIOS, so a program that writes 3D8h directly changes what shows without changing how pixels are
// plotted.
class Cga : public RamWindowAdapter {
public:
    Cga() : RamWindowAdapter(kBase) {}
    Adapter Kind() const override { return Adapter::Cga; }
    bool MonochromeDisplay() const override { return false; }
    uint8_t FontHeight() const override { return 8; }

    std::optional<ModeInfo> BiosMode(uint8_t mode) const override {
        const ModeInfo* info = FindModeInfo(mode);
        if (!info || mode > 6) return std::nullopt;
        ModeInfo m = *info;
        m.cellHeight = 8;
        // Text pages share the 16 KiB: a page size of 4096 bytes gives 4 pages, 2048 gives 8.
        m.pages = uint8_t(m.Graphics() ? 1 : kSize / m.pageSize);
        return m;
    }
    void SetMode(const ModeInfo& mode, bool clear) override {
        mode_ = mode;
        // The mode number indexes the table unchecked, so it must be one that BiosMode accepts.
        modeControl_ = kCgaModeControl[mode.number];
        // In mode 6 the low four bits are the foreground, here 15; in the 320-pixel modes they are
        // the background, here 0.
        colourSelect_ = mode.number == 6 ? 0x3F : 0x30;
        // Resets the start address, or a page or scroll position left by the previous program
        // would shift the new screen.
        crtc_[0x0C] = crtc_[0x0D] = 0;
        // Clears the whole 16 KiB, hence all text pages: blanks in 07h for text, zeros for
        // graphics.
        if (clear) FillCells(kBase, kSize, mode.Graphics() ? 0 : 0x20, mode.Graphics() ? 0 : 0x07);
    }

    std::optional<uint32_t> Landing(uint32_t linear) const override {
        if (linear < kBase || linear >= kBase + 0x8000) return std::nullopt;
        // Folds the second view onto the first: BC010h lands at offset 10h, as B8010h does.
        return (linear - kBase) % kSize;
    }
    uint8_t DisplayByte(uint32_t offset, int) const override { return ram_[kBase + offset % kSize]; }

    std::optional<uint8_t> PortRead(uint16_t port, uint64_t time) override {
        if (auto value = crtc_.Read(port)) return value;
        switch (port) {
            case kStatus: return RetraceStatus(time);
        }
        return std::nullopt;
    }
    bool PortWrite(uint16_t port, uint8_t value) override {
        if (crtc_.Write(port, value)) return true;
        switch (port) {
            case kModeControl: modeControl_ = value; return true;
            case kColourSelect: colourSelect_ = value; return true;
        }
        return false;
    }

    bool VideoEnabled() const override { return modeControl_ & kCgaVideoEnable; }
    // The CRTC counts two-byte cells, so start 800h is byte offset 1000h; the remainder keeps it
    // inside the 16 KiB.
    uint32_t TextOrigin() const override { return (crtc_.Start() * 2) % kSize; }
    bool GraphicsPicture(Picture& picture) const override {
        if (!(modeControl_ & kCgaGraphics)) return false;
        CgaPicture(ram_ + kBase, kSize - 1, crtc_.Start() * 2, modeControl_, colourSelect_, picture);
        return true;
    }
    std::vector<AddressRange> VisibleGraphics() const override {
        std::vector<AddressRange> out;
        if (modeControl_ & kCgaGraphics) CgaVisible(crtc_.Start() * 2, kSize, out);
        return out;
    }
    bool PutPixel(uint8_t, int x, int y, uint8_t colour) override {
        if (!mode_ || !mode_->Graphics()) return false;
        // A pixel off the screen is ignored but still counts as handled, since false means no
        // graphics mode.
        if (x >= 0 && y >= 0 && x < mode_->width && y < mode_->height) CgaPutPixel(ram_ + kBase, mode_->layout, x, y, colour);
        return true;
    }
    std::optional<uint8_t> GetPixel(uint8_t, int x, int y) const override {
        if (!mode_ || !mode_->Graphics()) return std::nullopt;
        // Off the screen reads as colour 0 for the same reason: nullopt is kept for text modes.
        if (x < 0 || y < 0 || x >= mode_->width || y >= mode_->height) return 0;
        return CgaGetPixel(ram_ + kBase, mode_->layout, x, y);
    }

private:
    Crtc6845 crtc_{kCrtcIndex};
    uint8_t modeControl_ = 0x29, colourSelect_ = 0x30;
};

}  // namespace

std::unique_ptr<VideoAdapter> MakeCga() { return std::make_unique<Cga>(); }

}  // namespace testpc
