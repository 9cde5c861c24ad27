// INT 10h colour services: AH=0Bh (the CGA colour select, and what the EGA
// and VGA BIOSes make of it) and AH=10h (EGA palette registers, VGA DAC).
// They program the adapter through its ports, as the real BIOSes do.

#include "hex.h"
#include "impl.h"

namespace testpc {
namespace {

constexpr uint16_t kAttribute = 0x3C0, kAttributeRead = 0x3C1, kPelMask = 0x3C6, kDacReadIndex = 0x3C7,
                   kDacWriteIndex = 0x3C8, kDacData = 0x3C9, kCgaColourSelect = 0x3D9;
constexpr uint8_t kPaletteAddressSource = 0x20, kModeControl = 0x10, kOverscan = 0x11, kColourSelect = 0x14;

bool Ega(Adapter a) { return a == Adapter::EgaColour || a == Adapter::EgaMono; }
bool Mcga(Adapter a) { return a == Adapter::McgaColour || a == Adapter::McgaMono; }

}  // namespace

// The attribute controller through its flip-flop: reset by reading the
// status port, index then data, and the palette given back to the display.
void Machine::Impl::WriteAttribute(uint8_t index, uint8_t value) {
    PortIn(uint16_t(bda.Word(bda::kCrtcPort) + 6), 1);
    PortOut(kAttribute, 1, index);
    PortOut(kAttribute, 1, value);
    PortOut(kAttribute, 1, kPaletteAddressSource);
}

uint8_t Machine::Impl::ReadAttribute(uint8_t index) {
    PortIn(uint16_t(bda.Word(bda::kCrtcPort) + 6), 1);
    PortOut(kAttribute, 1, uint8_t(index | kPaletteAddressSource));
    uint8_t value = uint8_t(PortIn(kAttributeRead, 1));
    PortOut(kAttribute, 1, value);  // back to the index state
    return value;
}

void Machine::Impl::ColourSelect() {
    const uint8_t mode = bda.Byte(bda::kVideoMode);
    uint8_t select = bda.Byte(bda::kColourSelect);
    if (bh() == 0) select = uint8_t((select & 0xE0) | (bl() & 0x1F));  // background / border, intensity
    else if (bh() == 1) select = uint8_t((select & 0xDF) | ((bl() & 1) ? 0x20 : 0));  // palette
    else return;
    bda.SetByte(bda::kColourSelect, select);
    if (!video->LoadsFonts()) {
        PortOut(kCgaColourSelect, 1, select);
        return;
    }
    // The EGA and VGA BIOSes translate into palette registers: the border
    // always, and in graphics modes colour 0 (from BH=0) and colours 1-3 from
    // the palette and intensity bits (so BH=0 resets the foreground of mode 6).
    if (bh() == 0) {
        const uint8_t colour = uint8_t(((bl() << 1) & 0x10) | (bl() & 7));
        WriteAttribute(kOverscan, colour);
        if (mode <= 3 || mode == 7) return;
        WriteAttribute(0, colour);
    } else if (mode <= 3 || mode == 7) {
        return;
    }
    uint8_t value = uint8_t((select & 0x10) | 2 | ((select & 0x20) >> 5));
    for (uint8_t reg = 1; reg <= 3; ++reg, value = uint8_t(value + 2)) WriteAttribute(reg, value);
}

void Machine::Impl::PaletteService() {
    const uint8_t sub = al();
    const bool ega = Ega(cfg.adapter), mcga = Mcga(cfg.adapter);
    if (!video->LoadsFonts() && !mcga) return;  // no such BIOS call before the EGA
    auto unknown = [&] { FaultHere("INT 10h function AX=" + Hex4(ax()) + " is not implemented in the test PC"); };
    const uint32_t table = Lin(es(), dx());
    if (sub <= 0x03) {
        if (mcga) return;  // no attribute controller
        switch (sub) {
            case 0x00: if (bl() <= kColourSelect) WriteAttribute(bl(), bh()); break;
            case 0x01: WriteAttribute(kOverscan, bh()); break;
            case 0x02:
                for (uint8_t i = 0; i < 16; ++i) WriteAttribute(i, Rb(table + i));
                WriteAttribute(kOverscan, Rb(table + 16));
                break;
            case 0x03: {
                if (bl() > 1) break;
                const ModeInfo* m = video->CurrentMode();
                uint8_t control = ega ? uint8_t(m && m->Graphics() ? (m->number == 0x0F ? 0x0B : 0x01)
                                                                  : (m && m->monochrome ? 0x0A : 0x08))
                                      : ReadAttribute(kModeControl);
                control = uint8_t((control & ~0x08) | (bl() << 3));
                WriteAttribute(kModeControl, control);
                bda.SetByte(bda::kModeControl, uint8_t((bda.Byte(bda::kModeControl) & ~0x20) | (bl() << 5)));
                break;
            }
        }
        return;
    }
    if (ega) return;  // the rest are the VGA's
    switch (sub) {
        case 0x07: if (!mcga) SetBH(ReadAttribute(bl() & 0x1F)); break;
        case 0x08: if (!mcga) SetBH(ReadAttribute(kOverscan)); break;
        case 0x09:
            if (mcga) break;
            for (uint8_t i = 0; i < 16; ++i) Wb(table + i, ReadAttribute(i));
            Wb(table + 16, ReadAttribute(kOverscan));
            break;
        case 0x10:
            PortOut(kDacWriteIndex, 1, bl());
            PortOut(kDacData, 1, dh());
            PortOut(kDacData, 1, ch());
            PortOut(kDacData, 1, cl());
            break;
        case 0x12:
            PortOut(kDacWriteIndex, 1, bl());
            for (uint32_t i = 0; i < uint32_t(cx()) * 3; ++i) PortOut(kDacData, 1, Rb(table + i));
            break;
        case 0x13: {
            if (mcga) break;
            uint8_t control = ReadAttribute(kModeControl);
            if (bl() == 0) {
                WriteAttribute(kModeControl, uint8_t((control & 0x7F) | ((bh() & 1) << 7)));
            } else if (bl() == 1) {
                WriteAttribute(kColourSelect, uint8_t((control & 0x80) ? bh() & 0x0F : (bh() & 3) << 2));
            }
            break;
        }
        case 0x15:
            PortOut(kDacReadIndex, 1, bl());
            SetDH(uint8_t(PortIn(kDacData, 1)));
            SetCH(uint8_t(PortIn(kDacData, 1)));
            SetCL(uint8_t(PortIn(kDacData, 1)));
            break;
        case 0x17:
            PortOut(kDacReadIndex, 1, bl());
            for (uint32_t i = 0; i < uint32_t(cx()) * 3; ++i) Wb(table + i, uint8_t(PortIn(kDacData, 1)));
            break;
        case 0x18: PortOut(kPelMask, 1, bl()); break;
        case 0x19: SetBL(uint8_t(PortIn(kPelMask, 1))); break;
        case 0x1A: {
            if (mcga) break;
            uint8_t control = ReadAttribute(kModeControl), select = ReadAttribute(kColourSelect);
            SetBL(uint8_t(control >> 7));
            SetBH(uint8_t((control & 0x80) ? select & 0x0F : (select >> 2) & 3));
            break;
        }
        case 0x1B:  // grey-scale summing of CX entries from BX
            for (uint16_t i = 0; i < cx(); ++i) {
                PortOut(kDacReadIndex, 1, uint8_t(bx() + i));
                uint32_t r = PortIn(kDacData, 1), g = PortIn(kDacData, 1), b = PortIn(kDacData, 1);
                uint32_t grey = (77 * r + 151 * g + 28 * b + 0x80) >> 8;
                if (grey > 0x3F) grey = 0x3F;
                PortOut(kDacWriteIndex, 1, uint8_t(bx() + i));
                for (int c = 0; c < 3; ++c) PortOut(kDacData, 1, grey);
            }
            break;
        default:
            unknown();
    }
}

}  // namespace testpc
