// Video Seven VGA: INT 10h AX=6F00h answers BX='V7'; its own modes (62h
// 800x600x16, 66h 640x400, 67h 640x480 and 69h 800x600 in 256 colours) are set
// with AX=6F05h and read back with AX=6F04h, not through AH=00h. Its extended
// sequencer registers answer only after EAh was written to index 06h; a mode
// set closes them again. The 256-colour bank (64 KiB units) is assembled from
// sequencer F9h bit 0, miscellaneous output bit 5 and sequencer F6h (bits 0-1
// for writes, 2-3 for reads).
#include "video/vga.h"

namespace testpc {
namespace {

constexpr uint16_t kSequencerData = 0x3C5;
constexpr uint8_t kExtensionControl = 0x06, kEnable = 0xEA, kDisable = 0xAE;
constexpr uint8_t kBankSelect = 0xF6, kPageSelect = 0xF9;

bool Video7Mode(uint8_t mode) { return mode == 0x62 || mode == 0x66 || mode == 0x67 || mode == 0x69; }

class Video7 : public Vga {
public:
    Video7() : Vga(false, 512 * 1024) {}
    Adapter Kind() const override { return Adapter::Video7; }
    bool ExtendedCall(Call& call) override {
        if ((call.ax >> 8) != 0x6F) return false;
        switch (call.ax & 0xFF) {
            case 0x00: call.bx = 0x5637; break;  // 'V7'
            case 0x04:
                if (CurrentMode()) call.ax = uint16_t((call.ax & 0xFF00) | CurrentMode()->number);
                break;
            case 0x05: {
                uint8_t mode = call.bx & 0x7F;
                const ModeInfo* info = FindModeInfo(mode);
                if (info && (Video7Mode(mode) || SupportsMode(mode))) {
                    call.setMode = *info;
                    call.keepMemory = call.bx & 0x80;
                }
                break;
            }
        }
        return true;
    }

protected:
    uint32_t BankBase(bool write) const override {
        if (!CurrentMode() || CurrentMode()->layout != Layout::Banked256) return 0;
        uint8_t high = write ? ext_[kBankSelect - 0x80] & 3 : (ext_[kBankSelect - 0x80] >> 2) & 3;
        uint32_t bank = (ext_[kPageSelect - 0x80] & 1) | ((Misc() & 0x20) ? 2 : 0) | uint32_t(high) << 2;
        return bank * 0x10000;
    }
    std::optional<uint8_t> ExtensionRead(uint16_t port) override {
        uint8_t index = SequencerIndexSelected();
        if (port != kSequencerData) return std::nullopt;
        if (index == kExtensionControl) return uint8_t(enabled_ ? 1 : 0);
        if (index >= 0x80) return enabled_ ? ext_[index - 0x80] : uint8_t(0);
        return std::nullopt;
    }
    bool ExtensionWrite(uint16_t port, uint8_t value) override {
        uint8_t index = SequencerIndexSelected();
        if (port != kSequencerData) return false;
        if (index == kExtensionControl) {
            if (value == kEnable) enabled_ = true;
            else if (value == kDisable) enabled_ = false;
            return true;
        }
        if (index < 0x80) return false;
        if (enabled_) ext_[index - 0x80] = value;
        return true;
    }
    void ExtensionModeSet(const ModeInfo& mode) override {
        for (uint8_t& r : ext_) r = 0;
        enabled_ = false;
        if (Video7Mode(mode.number)) SetMisc(uint8_t(Misc() & ~0x20));
    }

private:
    bool enabled_ = false;
    uint8_t ext_[0x80] = {};
};

}  // namespace

std::unique_ptr<VideoAdapter> MakeVideo7() { return std::make_unique<Video7>(); }

}  // namespace testpc
