// Paradise (Western Digital) PVGA1A: "VGA=" at C000:007Dh, optionally the
// word PARADISE in its BIOS text; the 800x600 and 256-colour modes; the bank
// register PR0A (graphics controller index 09h, 4 KiB steps), which like the
// other extended registers (09h-0Eh) takes nothing until PR5 (index 0Fh)
// holds 5 in its low bits. Every mode set locks them again.
#include <cstring>

#include "video/vga.h"

namespace testpc {
namespace {

constexpr uint16_t kGraphicsData = 0x3CF;
enum : uint8_t { kPr0A = 0x09, kPr0B = 0x0A, kPr1 = 0x0B, kPr4 = 0x0E, kPr5 = 0x0F };
constexpr uint8_t kUnlock = 0x05;

class Paradise : public Vga {
public:
    explicit Paradise(bool nameInRom) : Vga(false, 512 * 1024), name_(nameInRom) {}
    Adapter Kind() const override { return Adapter::Paradise; }
    bool BuildRom(uint8_t* rom) const override {
        Vga::BuildRom(rom);
        if (name_) std::memcpy(rom + 0x40, "PARADISE VGA BIOS", 17);
        std::memcpy(rom + 0x7D, "VGA=", 4);
        return true;
    }

protected:
    bool SupportsMode(uint8_t mode) const override {
        return Vga::SupportsMode(mode) || mode == 0x58 || mode == 0x59 || mode == 0x5E || mode == 0x5F;
    }
    uint32_t BankBase(bool) const override { return uint32_t(pr_[kPr0A - kPr0A] & 0x7F) * 0x1000; }
    std::optional<uint8_t> ExtensionRead(uint16_t port) override {
        uint8_t index = GraphicsIndexSelected();
        if (port != kGraphicsData || index < kPr0A) return std::nullopt;
        if (index == kPr5) return pr5_;
        return Locked() ? 0 : pr_[index - kPr0A];
    }
    bool ExtensionWrite(uint16_t port, uint8_t value) override {
        uint8_t index = GraphicsIndexSelected();
        if (port != kGraphicsData || index < kPr0A) return false;
        if (index == kPr5) pr5_ = value;
        else if (!Locked()) pr_[index - kPr0A] = value;
        return true;
    }
    void ExtensionModeSet(const ModeInfo&) override {
        for (uint8_t& r : pr_) r = 0;
        pr_[kPr1 - kPr0A] = 0x80;  // 512 KiB
        pr5_ = 0;
    }

private:
    bool Locked() const { return (pr5_ & 7) != kUnlock; }
    bool name_;
    uint8_t pr_[kPr4 - kPr0A + 1] = {};
    uint8_t pr5_ = 0;
};

}  // namespace

std::unique_ptr<VideoAdapter> MakeParadise(bool nameInRom) { return std::make_unique<Paradise>(nameInRom); }

}  // namespace testpc
