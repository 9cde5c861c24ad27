// What the EGA, the VGA and the Super VGAs built on it share: sequencer,
// graphics controller, CRT controller, attribute controller (and on the VGA
// the DAC), four planes behind A0000h, and the BIOS's register settings and
// default palettes for each mode.
//
// Text and the CGA-compatible modes keep their bytes in the machine's RAM at
// B0000h/B8000h, where the text services read them; the modes at A0000h go
// through the planes and latches.
#pragma once

#include "video/adapter.h"
#include "video/dac.h"
#include "video/planar.h"

namespace testpc {

// Attribute controller registers (3C0h) after the 16 palette registers.
enum AttributeIndex : uint8_t {
    kAttrModeControl = 0x10, kOverscan = 0x11, kPlaneEnable = 0x12, kPanning = 0x13, kColourSelect = 0x14,
};
constexpr uint8_t kPaletteAddressSource = 0x20;  // 3C0h index bit: the display reads the palette

class EgaVga : public VideoAdapter {
public:
    EgaVga(bool vga, bool monoDisplay, uint32_t memoryBytes);

    std::optional<ModeInfo> BiosMode(uint8_t mode) const override;
    void SetMode(const ModeInfo& mode, bool clear) override;

    uint8_t Read(uint32_t linear) override;
    void Write(uint32_t linear, uint8_t value) override;
    uint8_t Peek(uint32_t linear) const override;
    std::optional<uint32_t> Landing(uint32_t linear) const override;
    uint8_t DisplayByte(uint32_t offset, int plane) const override;

    std::optional<uint8_t> PortRead(uint16_t port, uint64_t time) override;
    bool PortWrite(uint16_t port, uint8_t value) override;

    bool VideoEnabled() const override;
    uint32_t TextOrigin() const override { return CrtcStart() * 2; }
    bool GraphicsPicture(Picture& picture) const override;
    std::vector<AddressRange> VisibleGraphics() const override;
    bool PutPixel(uint8_t page, int x, int y, uint8_t colour) override;
    std::optional<uint8_t> GetPixel(uint8_t page, int x, int y) const override;

protected:
    virtual bool SupportsMode(uint8_t mode) const = 0;
    // Super VGA extensions: bytes added to an A0000h window offset by the bank
    // registers, extra registers, and what the chip's BIOS adds to a mode set.
    virtual uint32_t BankBase(bool /*write*/) const { return 0; }
    virtual std::optional<uint8_t> ExtensionRead(uint16_t /*port*/) { return std::nullopt; }
    virtual bool ExtensionWrite(uint16_t /*port*/, uint8_t /*value*/) { return false; }
    virtual void ExtensionModeSet(const ModeInfo& /*mode*/) {}

    uint32_t CrtcStart() const { return uint32_t(crtc_[0x0C]) << 8 | crtc_[0x0D]; }
    uint16_t CrtcBase() const { return (misc_ & 1) ? 0x3D0 : 0x3B0; }
    uint8_t Sequencer(uint8_t index) const { return seq_[index & 7]; }
    uint8_t SequencerIndexSelected() const { return seqIndex_; }
    uint8_t GraphicsIndexSelected() const { return gcIndex_; }
    uint8_t Misc() const { return misc_; }
    void SetMisc(uint8_t value) { misc_ = value; }

    bool vga_;
    bool monoDisplay_;
    PlanarMemory memory_;
    Dac dac_;

private:
    enum class Target { None, Ram, Planar, Linear };
    struct Access {
        Target target;
        uint32_t offset;
    };
    Access Decode(uint32_t linear, bool write) const;
    void DefaultPalette(const ModeInfo& mode);
    // The colour the display shows for a 4-bit pixel value / a 256-colour byte.
    uint32_t PixelColour(uint8_t value) const;
    uint32_t AttributeColour(uint8_t paletteValue) const;
    std::optional<uint32_t> PlanarOffset(uint8_t page, int x, int y) const;

    uint8_t misc_ = 0x63;
    uint8_t feature_ = 0;
    uint8_t seqIndex_ = 0, seq_[8] = {};
    uint8_t gcIndex_ = 0, gc_[16] = {};
    uint8_t crtcIndex_ = 0, crtc_[64] = {};
    uint8_t attrIndex_ = kPaletteAddressSource, attr_[0x20] = {};
    bool attrData_ = false;  // the attribute flip-flop: the next 3C0h write is data
};

}  // namespace testpc
