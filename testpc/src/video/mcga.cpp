// IBM MCGA (PS/2 models 25 and 30): colour CRT controller only, no EGA BIOS
// call, INT 10h 1A00h answers 0Ch (analog colour) or 0Bh (analog monochrome).
// Text and the CGA modes at B8000h work as on a CGA; 640x480x2 (one bit a
// pixel, 80 bytes a line) and 320x200x256 lie in 64 KiB of RAM at A0000h and
// show through the DAC (in two colours: entries 0 and 15).
#include <cstring>

#include "video/cga_graphics.h"
#include "video/crtc6845.h"
#include "video/dac.h"

namespace testpc {
namespace {

constexpr uint32_t kGraphicsBase = 0xA0000, kTextBase = 0xB8000, kTextSize = 0x8000;
constexpr uint16_t kCrtcIndex = 0x3D4, kModeControl = 0x3D8, kColourSelect = 0x3D9,
                   kStatus = 0x3DA;

// SetMode stores the mode, and ALinear derives from it which of two RAM windows is on show;
// DisplayByte, the picture and the pixel calls ask it each time, so they rely on the layouts
// BiosMode assigns. CPU access goes by address alone and reaches both windows in any mode.
class Mcga : public VideoAdapter {
public:
    explicit Mcga(bool mono) : mono_(mono) {}
    Adapter Kind() const override { return mono_ ? Adapter::McgaMono : Adapter::McgaColour; }
    // Stays false even with mono_ set: that flag alters the identification in Kind and
    // DisplayCombination, not the ports or the picture.
    bool MonochromeDisplay() const override { return false; }
    uint8_t FontHeight() const override { return 16; }
    bool DisplayCombination(uint8_t, uint8_t& active, uint8_t& alternate) const override {
        active = mono_ ? 0x0B : 0x0C;
        alternate = 0;
        return true;
    }
    std::optional<ModeInfo> BiosMode(uint8_t mode) const override {
        const ModeInfo* info = FindModeInfo(mode);
        // Mode 7, 0Dh to 10h, 12h and the Super VGA numbers are in the shared table but are
        // refused here.
        if (!info || !(mode <= 6 || mode == 0x11 || mode == 0x13)) return std::nullopt;
        // Works on a copy because the table entry is shared and names the VGA layouts, Planar2 and
        // Chain256; without the change ALinear would be false and modes 11h and 13h would be drawn
        // as CGA memory.
        ModeInfo m = *info;
        if (mode == 0x11) m.layout = Layout::Linear2;
        if (mode == 0x13) m.layout = Layout::Linear256;
        return m;
    }
    void SetMode(const ModeInfo& mode, bool clear) override {
        // Stored first because ALinear, which picks the window to clear below, reads it.
        mode_ = mode;
        modeControl_ = mode.number < 8 ? kCgaModeControl[mode.number] : uint8_t(kCgaVideoEnable);
        colourSelect_ = mode.number == 6 ? 0x3F : 0x30;
        crtc_[0x0C] = crtc_[0x0D] = 0;
        dac_.SetPelMask(0xFF);
        for (int i = 0; i < 256; ++i) dac_.Set(i, DefaultDac256(i));
        // A mode set that keeps memory has still reset the registers and the palette by this
        // point; only the RAM is left alone.
        if (!clear) return;
        if (ALinear()) {
            std::memset(ram_ + kGraphicsBase, 0, 0x10000);
        } else {
            FillCells(kTextBase, kTextSize, mode.Graphics() ? 0 : 0x20, mode.Graphics() ? 0 : 0x07);
        }
    }

    // There are no latches here, so a CPU read has no side effect and equals Peek.
    uint8_t Read(uint32_t linear) override { return Peek(linear); }
    uint8_t Peek(uint32_t linear) const override {
        return Answers(linear) ? ram_[linear] : uint8_t(0xFF);
    }
    void Write(uint32_t linear, uint8_t value) override {
        if (Answers(linear)) ram_[linear] = value;
    }
    // Both windows count from 0, so A1234h and B9234h both land at 1234h; the offset alone does
    // not tell them apart, and DisplayByte resolves it by the current mode.
    std::optional<uint32_t> Landing(uint32_t linear) const override {
        if (!Answers(linear)) return std::nullopt;
        return linear - (linear >= kTextBase ? kTextBase : kGraphicsBase);
    }
    uint8_t DisplayByte(uint32_t offset, int) const override {
        return ALinear() ? ram_[kGraphicsBase + (offset & 0xFFFF)] : ram_[kTextBase + (offset & 0x7FFF)];
    }

    std::optional<uint8_t> PortRead(uint16_t port, uint64_t time) override {
        uint8_t value;
        if (dac_.Read(port, value)) return value;
        if (auto crtc = crtc_.Read(port)) return crtc;
        switch (port) {
            case kStatus: return RetraceStatus(time);
        }
        return std::nullopt;
    }
    bool PortWrite(uint16_t port, uint8_t value) override {
        if (dac_.Write(port, value) || crtc_.Write(port, value)) return true;
        switch (port) {
            case kModeControl: modeControl_ = value; return true;
            case kColourSelect: colourSelect_ = value; return true;
        }
        return false;
    }

    bool VideoEnabled() const override { return modeControl_ & kCgaVideoEnable; }
    uint32_t TextOrigin() const override { return (crtc_.Start() * 2) % kTextSize; }
    bool GraphicsPicture(Picture& picture) const override {
        if (!mode_ || !mode_->Graphics()) return false;
        if (!ALinear()) {
            CgaPicture(ram_ + kTextBase, kTextSize - 1, crtc_.Start() * 2, modeControl_, colourSelect_, picture);
            return true;
        }
        IndexFrame& f = picture.frame;
        f.width = mode_->width;
        f.height = mode_->height;
        f.pixels.assign(size_t(f.width) * f.height, 0);
        const bool bytes = mode_->layout == Layout::Linear256;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                // One-bit pixels run from bit 7 down: x = 10 is in byte 1, shifted right by 5. In
                // 256 colours the last offset is 199 * 320 + 319 = 63999.
                uint8_t v = bytes ? ram_[kGraphicsBase + ((uint32_t(y) * 320 + uint32_t(x)) & 0xFFFF)]
                                  : uint8_t((ram_[kGraphicsBase + uint32_t(y) * 80 + uint32_t(x / 8)] >> (7 - x % 8)) & 1);
                f.pixels[size_t(y) * f.width + x] = v;
            }
        if (bytes) {
            for (int i = 0; i < 256; ++i) picture.colours[size_t(i)] = dac_.Colour(uint8_t(i));
        } else {
            // Pixels hold 0 or 1, so DAC entry 15 has to be copied to index 1 for a set pixel to
            // show it.
            picture.colours.fill(0);
            picture.colours[0] = dac_.Colour(0);
            picture.colours[1] = dac_.Colour(0x0F);
        }
        return true;
    }
    // Offsets are relative to the window, as Landing gives them: 320 * 200 = 64000 bytes or 80 *
    // 480 = 38400, both from 0 because the linear picture ignores the CRTC start.
    std::vector<AddressRange> VisibleGraphics() const override {
        std::vector<AddressRange> out;
        if (!mode_ || !mode_->Graphics()) return out;
        if (!ALinear()) CgaVisible(crtc_.Start() * 2, kTextSize, out);
        else out.push_back({0, mode_->layout == Layout::Linear256 ? 64000u : 38400u});
        return out;
    }

    bool PutPixel(uint8_t, int x, int y, uint8_t colour) override {
        if (!mode_ || !mode_->Graphics()) return false;
        // Outside the picture the call counts as handled but draws nothing; false is kept for text
        // modes and for no mode set.
        if (x < 0 || y < 0 || x >= mode_->width || y >= mode_->height) return true;
        if (!ALinear()) {
            CgaPutPixel(ram_ + kTextBase, mode_->layout, x, y, colour);
        } else if (mode_->layout == Layout::Linear256) {
            ram_[kGraphicsBase + uint32_t(y) * 320 + uint32_t(x)] = colour;
        } else {
            uint8_t& byte = ram_[kGraphicsBase + uint32_t(y) * 80 + uint32_t(x / 8)];
            const uint8_t bit = uint8_t(0x80 >> (x % 8));
            // Bit 7 of the colour asks for exclusive or: 81h flips the pixel and 80h leaves it;
            // without that bit, 01h sets and 00h clears.
            byte = (colour & 0x80) ? uint8_t(byte ^ ((colour & 1) ? bit : 0)) : uint8_t((colour & 1) ? byte | bit : byte & ~bit);
        }
        return true;
    }
    std::optional<uint8_t> GetPixel(uint8_t, int x, int y) const override {
        if (!mode_ || !mode_->Graphics()) return std::nullopt;
        if (x < 0 || y < 0 || x >= mode_->width || y >= mode_->height) return 0;
        if (!ALinear()) return CgaGetPixel(ram_ + kTextBase, mode_->layout, x, y);
        if (mode_->layout == Layout::Linear256) return ram_[kGraphicsBase + uint32_t(y) * 320 + uint32_t(x)];
        return uint8_t((ram_[kGraphicsBase + uint32_t(y) * 80 + uint32_t(x / 8)] >> (7 - x % 8)) & 1);
    }

private:
    // False until the first mode set, so B8000h is the window on show until then.
    bool ALinear() const {
        return mode_ && (mode_->layout == Layout::Linear2 || mode_->layout == Layout::Linear256);
    }
    // B0000h to B7FFFh lies in neither window: Peek gives FFh there and Write drops the byte.
    bool Answers(uint32_t linear) const {
        return (linear >= kGraphicsBase && linear < kGraphicsBase + 0x10000) || linear >= kTextBase;
    }
    bool mono_;
    Dac dac_;
    Crtc6845 crtc_{kCrtcIndex};
    uint8_t modeControl_ = 0x29, colourSelect_ = 0x30;
};

}  // namespace

std::unique_ptr<VideoAdapter> MakeMcga(bool monochromeDisplay) { return std::make_unique<Mcga>(monochromeDisplay); }

}  // namespace testpc
