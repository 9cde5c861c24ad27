// Tseng Labs ET4000 and ET3000: a VGA with the 800x600 and 256-colour modes
// and the segment select register 3CDh, which needs no unlocking. The two
// chips lay the register out differently; a program tells them apart by
// writing A5h and reading it back (A5h on the ET4000, 25h on the ET3000).
#include "video/vga.h"

namespace testpc {
namespace {

constexpr uint16_t kSegmentSelect = 0x3CD;
constexpr uint32_t k64K = 0x10000;

class Tseng : public Vga {
public:
    explicit Tseng(TsengChip chip)
        : Vga(false, chip == TsengChip::Et4000 ? 1024 * 1024 : 512 * 1024), chip_(chip) {}
    Adapter Kind() const override { return Adapter::Tseng; }

protected:
    bool SupportsMode(uint8_t mode) const override {
        return Vga::SupportsMode(mode) || mode == 0x29 || mode == 0x2D || mode == 0x2E || mode == 0x30;
    }
    // ET4000: bits 0-3 write bank, 4-7 read bank, 64 KiB each. ET3000: bits 0-2
    // write, 3-5 read, bit 6 set for 64 KiB segments (else 128 KiB).
    uint32_t BankBase(bool write) const override {
        if (chip_ == TsengChip::Et4000) return uint32_t(write ? segment_ & 0x0F : segment_ >> 4) * k64K;
        uint32_t bank = write ? segment_ & 7 : (segment_ >> 3) & 7;
        return bank * ((segment_ & 0x40) ? k64K : 2 * k64K);
    }
    std::optional<uint8_t> ExtensionRead(uint16_t port) override {
        if (port != kSegmentSelect) return std::nullopt;
        return chip_ == TsengChip::Et4000 ? segment_ : uint8_t(segment_ & 0x7F);
    }
    bool ExtensionWrite(uint16_t port, uint8_t value) override {
        if (port != kSegmentSelect) return false;
        segment_ = value;
        return true;
    }
    // Both banks to 0 (and 64 KiB segments on the ET3000).
    void ExtensionModeSet(const ModeInfo&) override { segment_ = chip_ == TsengChip::Et4000 ? 0x00 : 0x40; }

private:
    TsengChip chip_;
    uint8_t segment_ = 0;
};

}  // namespace

std::unique_ptr<VideoAdapter> MakeTseng(TsengChip chip) { return std::make_unique<Tseng>(chip); }

}  // namespace testpc
