// INT 10h AH=11h, the EGA/VGA character generator. The text-mode loads with
// 1xh (10h user font, 11h 8x14, 12h 8x8, 14h 8x16) reprogram the rows as the
// IBM BIOS does: as many rows as the mode's scan lines hold, and a page
// length of rows x columns x 2 plus 256. The 0xh loads change the font
// only; the 2xh calls choose the graphics-mode font (INT 43h) and its rows.

#include "hex.h"
#include "impl.h"

namespace testpc {
namespace {

enum : uint8_t { kUserFont = 0x00, kRom8x14 = 0x01, kRom8x8 = 0x02, kBlockSpecifier = 0x03, kRom8x16 = 0x04 };
constexpr uint8_t kReload = 0x10, kGraphicsFonts = 0x20, kFontInformation = 0x30;
constexpr uint8_t kGraphicsRows[4] = {0, 14, 25, 43};  // BL 1..3; BL 0: DL rows

}  // namespace

void Machine::Impl::CharacterGenerator() {
    const uint8_t sub = al();
    const bool vga = cfg.adapter != Adapter::EgaColour && cfg.adapter != Adapter::EgaMono;
    auto unknown = [&] { FaultHere("INT 10h function AX=" + Hex4(ax()) + " is not implemented in the test PC"); };
    if (sub == kFontInformation) {
        SetCX(bda.Byte(bda::kCharHeight));
        SetDL(uint8_t(Rows() - 1));
        SetSeg(UC_X86_REG_ES, kRomSegment);
        SetBP(0xC000);
        return;
    }
    if (sub >= kGraphicsFonts && sub <= kGraphicsFonts + kRom8x16) {
        uint8_t height = 0;
        switch (sub) {
            case 0x20: SetVector(0x1F, es(), bp()); return;  // 8x8 upper half for the CGA modes
            case 0x21: height = uint8_t(cx()); SetVector(0x43, es(), bp()); break;
            case 0x22: height = 14; break;
            case 0x23: height = 8; break;
            default: if (!vga) return; height = 16; break;  // 24h
        }
        bda.SetByte(bda::kCharHeight, height);
        const uint8_t rows = bl() == 0 ? dl() : bl() < 4 ? kGraphicsRows[bl()] : 25;
        bda.SetByte(bda::kLastRow, uint8_t(rows - 1));
        return;
    }
    const uint8_t load = sub & 0x0F;
    if (sub > kReload + kRom8x16 || load > kRom8x16) return unknown();
    if (load == kBlockSpecifier) {
        if (sub != kBlockSpecifier) unknown();
        return;
    }
    uint8_t height = load == kUserFont ? bh() : load == kRom8x14 ? 14 : load == kRom8x8 ? 8 : 16;
    if (load == kRom8x16 && !vga) return;  // the EGA has no 8x16 font
    if (!(sub & kReload) || height == 0) return;
    const int rows = textScanLines / height;
    bda.SetByte(bda::kLastRow, uint8_t(rows - 1));
    bda.SetByte(bda::kCharHeight, height);
    bda.SetWord(bda::kPageSize, uint16_t(rows * Columns() * 2 + 256));
}

}  // namespace testpc
