/*
 * Register writes, CPU memory accesses and BIOS pixel calls all meet here in one set of register
 * arrays, the planes and the machine's RAM. SetMode fills the registers and remembers the mode;
 * after that, Decode uses the live registers to route each CPU access, and PortWrite can change
 * that routing at any time. The picture side works from both: layout, size and pitch come from the
 * remembered mode, while the start address, palette and blanking come from the registers. Pixel
 * calls skip Decode and address the memory directly, so they do not depend on the window, map mask
 * or bit mask.
 */
#include "video/ega_vga.h"

#include <cstring>

#include "video/cga_graphics.h"
#include "video/colours.h"

namespace testpc {
namespace {

// 3C2h is two registers: a write sets the miscellaneous output, a read gives input status 0. The
// written value is read back at 3CCh.
constexpr uint16_t kAttribute = 0x3C0, kAttributeRead = 0x3C1, kMiscWrite = 0x3C2, kVgaEnable = 0x3C3;
constexpr uint16_t kSequencerIndex = 0x3C4, kSequencerData = 0x3C5;
constexpr uint16_t kFeatureRead = 0x3CA, kMiscRead = 0x3CC;
constexpr uint16_t kGraphicsIndexPort = 0x3CE, kGraphicsData = 0x3CF;

// GC miscellaneous bits 2-3: where the CPU window lies.
struct Window {
    uint32_t base, size;
};
// The first window also spans B0000h-BFFFFh, but its base is A0000h, so Decode sends that whole
// range to the planes and not to RAM.
constexpr Window kWindows[4] = {{0xA0000, 0x20000}, {0xA0000, 0x10000}, {0xB0000, 0x8000}, {0xB8000, 0x8000}};

bool Cga(Layout l) { return l == Layout::Cga4 || l == Layout::Cga2; }
bool Planar(Layout l) { return l == Layout::Planar16 || l == Layout::Planar2; }
bool Byte256(Layout l) { return l == Layout::Chain256 || l == Layout::Banked256; }

// Appends [begin, begin + length) of a memory of `size` bytes, split where it wraps.
void AddWrapped(std::vector<AddressRange>& out, uint32_t begin, uint32_t length, uint32_t size) {
    // Reducing begin first means a range shorter than the memory wraps once at most, so two pieces
    // are enough. With size 8000h, begin 7F00h and length 200h give 7F00h-8000h and 0-100h.
    begin %= size;
    if (length >= size) {
        out.push_back({0, size});
    } else if (begin + length <= size) {
        out.push_back({begin, begin + length});
    } else {
        out.push_back({begin, size});
        out.push_back({0, begin + length - size});
    }
}

}  // namespace

// Until a mode is set, 0Eh selects the B8000h window, so CPU accesses there already reach RAM.
EgaVga::EgaVga(bool vga, bool monoDisplay, uint32_t memoryBytes)
    : vga_(vga), monoDisplay_(monoDisplay), memory_(memoryBytes) {
    gc_[kMiscellaneous] = 0x0E;
    gc_[kBitMask] = 0xFF;
    seq_[kMapMask] = 0x03;
}

// A mode must be in the common table and also be accepted by the derived adapter; failing either
// gives no mode.
std::optional<ModeInfo> EgaVga::BiosMode(uint8_t mode) const {
    const ModeInfo* info = FindModeInfo(mode);
    if (!info || !SupportsMode(mode)) return std::nullopt;
    return *info;
}

// --- memory ---

EgaVga::Access EgaVga::Decode(uint32_t linear, bool write) const {
    // The window test comes first, so an address outside the selected window reaches nothing even
    // if another window would hold it. RAM offsets are relative to the window base, and bank
    // offsets apply only at A0000h. The modulo keeps a banked offset inside the memory.
    const Window w = kWindows[(gc_[kMiscellaneous] >> 2) & 3];
    if (linear < w.base || linear >= w.base + w.size) return {Target::None, 0};
    if (w.base >= 0xB0000) return {Target::Ram, linear - w.base};
    uint32_t offset = linear - w.base + BankBase(write);
    if (seq_[kMemoryMode] & kChain4) return {Target::Linear, offset % memory_.Bytes()};
    return {Target::Planar, offset % memory_.PlaneSize()};
}

uint8_t EgaVga::Read(uint32_t linear) {
    Access a = Decode(linear, false);
    switch (a.target) {
        case Target::Ram: return ram_[linear];
        case Target::Planar: return memory_.Read(a.offset, gc_);
        case Target::Linear: return memory_.Linear(a.offset);
        default: return 0xFF;
    }
}

// Follows the same decode as Read, but is const and uses PeekRead for the planes, so looking at
// memory does not disturb the state that a CPU read leaves behind.
uint8_t EgaVga::Peek(uint32_t linear) const {
    Access a = Decode(linear, false);
    switch (a.target) {
        case Target::Ram: return ram_[linear];
        case Target::Planar: return memory_.PeekRead(a.offset, gc_);
        case Target::Linear: return memory_.Linear(a.offset);
        default: return 0xFF;
    }
}

void EgaVga::Write(uint32_t linear, uint8_t value) {
    Access a = Decode(linear, true);
    switch (a.target) {
        case Target::Ram: ram_[linear] = value; break;
        case Target::Planar: memory_.Write(a.offset, value, seq_[kMapMask], gc_); break;
        case Target::Linear:
            // With chain 4 the low two address bits choose the plane, and the map mask still
            // applies. Offset 6 belongs to plane 2, so a mask of 0Fh lets the byte through and 03h
            // drops it.
            if (seq_[kMapMask] & (1 << (a.offset & 3))) memory_.SetLinear(a.offset, value);
            break;
        default: break;
    }
}

// Decodes as a write, so a separate write bank is honoured. The map mask is not consulted: an
// offset is returned even when the mask would stop the byte.
std::optional<uint32_t> EgaVga::Landing(uint32_t linear) const {
    Access a = Decode(linear, true);
    if (a.target == Target::None) return std::nullopt;
    return a.offset;
}

uint8_t EgaVga::DisplayByte(uint32_t offset, int plane) const {
    if (plane >= 0) return memory_.Plane(plane & 3, offset);
    // Without a plane number, the mode decides where the byte lives: text and CGA layouts wrap
    // within 32 KiB of RAM, other layouts use the linear view of the planes.
    if (mode_ && (mode_->layout == Layout::Text || Cga(mode_->layout)))
        return ram_[kWindows[(gc_[kMiscellaneous] >> 2) & 3].base + (offset & 0x7FFF)];
    return memory_.Linear(offset);
}

// --- ports ---

std::optional<uint8_t> EgaVga::PortRead(uint16_t port, uint64_t time) {
    // The derived adapter is asked first, so it can take over a standard port as well as add its
    // own.
    if (auto own = ExtensionRead(port)) return own;
    const uint16_t crtc = CrtcBase();
    if (port == crtc + 4) return crtcIndex_;
    if (port == crtc + 5) return crtc_[crtcIndex_ & 0x3F];
    // Reading input status 1 resets the 3C0h flip-flop. Programs rely on this to know that their
    // next write to 3C0h is an index. A write to the same port sets feature control instead.
    if (port == crtc + 0x0A) {
        attrData_ = false;
        return RetraceStatus(time);
    }
    if (port == kMiscWrite) return uint8_t(vga_ ? 0x60 : 0x0F);  // input status 0: switch sense
    if (!vga_) return std::nullopt;  // the EGA's other registers are write-only
    uint8_t value = 0;
    if (dac_.Read(port, value)) return value;
    switch (port) {
        case kAttribute: return attrIndex_;
        case kAttributeRead: return attr_[attrIndex_ & 0x1F];
        case kVgaEnable: return 1;
        case kSequencerIndex: return seqIndex_;
        case kSequencerData: return seqIndex_ < 5 ? seq_[seqIndex_] : 0xFF;
        case kGraphicsIndexPort: return gcIndex_;
        case kGraphicsData: return gcIndex_ <= kBitMask ? gc_[gcIndex_] : 0xFF;
        case kFeatureRead: return feature_;
        case kMiscRead: return misc_;
    }
    return std::nullopt;
}

bool EgaVga::PortWrite(uint16_t port, uint8_t value) {
    if (ExtensionWrite(port, value)) return true;
    const uint16_t crtc = CrtcBase();
    if (port == crtc + 4) {
        crtcIndex_ = value;
        return true;
    }
    if (port == crtc + 5) {
        crtc_[crtcIndex_ & 0x3F] = value;
        return true;
    }
    if (port == crtc + 0x0A) {
        feature_ = value;
        return true;
    }
    if (vga_ && dac_.Write(port, value)) return true;
    switch (port) {
        case kAttribute:
            // 3C0h takes index and data in turn, and the index keeps bit 5. After index 00h a
            // value of 14h goes into palette register 0; after index 20h it is dropped, though
            // registers 10h-14h still accept data. The flip-flop advances even when the value is
            // dropped, or index and data would swap roles.
            if (!attrData_) {
                attrIndex_ = uint8_t(value & 0x3F);
            } else {
                uint8_t index = attrIndex_ & 0x1F;
                // Palette registers take a value only while the display does not read them.
                if (index < 16) {
                    if (!(attrIndex_ & kPaletteAddressSource)) attr_[index] = uint8_t(value & 0x3F);
                } else if (index <= kColourSelect) {
                    attr_[index] = value;
                }
            }
            attrData_ = !attrData_;
            return true;
        case kMiscWrite: misc_ = value; return true;
        case kSequencerIndex: seqIndex_ = value; return true;
        case kSequencerData:
            // The index is stored whole, so this check keeps larger values from writing past the
            // array; such data is accepted and ignored.
            if (seqIndex_ < 5) seq_[seqIndex_] = value;
            return true;
        case kGraphicsIndexPort: gcIndex_ = uint8_t(value & 0x0F); return true;
        case kGraphicsData:
            if (gcIndex_ <= kBitMask) gc_[gcIndex_] = value;
            return true;
    }
    // Ports of the other CRT controller or the VGA's read-only ones.
    return (port >= 0x3B0 && port <= 0x3DF);
}

// --- mode set ---

void EgaVga::SetMode(const ModeInfo& mode, bool clear) {
    // The registers below are set directly rather than through PortWrite, so the flip-flop and
    // palette lock cannot interfere.
    mode_ = mode;
    const Layout l = mode.layout;
    const bool text = l == Layout::Text;
    // Bit 0 places the CRT controller at 3D0h or 3B0h, and the top bits follow the line count. A
    // 200-line colour mode gives 23h | 40h = 63h, a 350-line one A3h.
    misc_ = uint8_t((mode.monochrome ? 0x22 : 0x23) | (mode.height == 350 ? 0x80 : mode.height >= 480 ? 0xC0 : 0x40));

    std::memset(seq_, 0, sizeof seq_);
    seq_[kReset] = 0x03;
    seq_[kClockingMode] = uint8_t(mode.columns == 40 ? 0x09 : 0x01);
    seq_[kMapMask] = uint8_t(text || Cga(l) ? 0x03 : 0x0F);
    // Only the 256-colour value 0Eh contains the chain 4 bit, which makes Decode treat A0000h as
    // linear.
    seq_[kMemoryMode] = uint8_t(text ? 0x03 : Byte256(l) ? 0x0E : 0x06);

    std::memset(gc_, 0, sizeof gc_);
    gc_[kColourDontCare] = uint8_t(mode.number == 0x0F ? 0x05 : 0x0F);
    gc_[kBitMask] = 0xFF;
    if (text) {
        gc_[kGraphicsMode] = 0x10;
        // Bits 2-3 must match where the mode's bytes are kept: 0Ah selects B0000h, 0Eh and the CGA
        // modes' 0Fh select B8000h, and 05h below selects 64 KiB at A0000h.
        gc_[kMiscellaneous] = uint8_t(mode.monochrome ? 0x0A : 0x0E);
    } else if (Cga(l)) {
        gc_[kGraphicsMode] = uint8_t(l == Layout::Cga4 ? (vga_ ? 0x20 : 0x30) : 0x00);
        gc_[kMiscellaneous] = 0x0F;
    } else {
        gc_[kGraphicsMode] = uint8_t(Byte256(l) ? 0x40 : 0x00);
        gc_[kMiscellaneous] = 0x05;
    }

    // Clearing also returns the start address to 0. Apart from that address, this class only
    // stores these registers for reading back; its pictures take their geometry from the mode.
    std::memset(crtc_, 0, sizeof crtc_);
    crtc_[0x09] = uint8_t(text ? mode.cellHeight - 1 : Cga(l) ? 1 : 0);
    // The offset register holds half the byte pitch, so 80 bytes a line gives 40. A 320-pixel
    // 256-colour line also gives 40.
    crtc_[0x13] = uint8_t(Byte256(l) ? mode.width / 8 : mode.Pitch() / 2);

    attrData_ = false;
    // Setting the palette source bit turns the display on again; without it VideoEnabled would
    // report a blank screen after the mode set.
    attrIndex_ = kPaletteAddressSource;
    DefaultPalette(mode);

    if (clear) {
        if (text) {
            const uint32_t base = mode.monochrome ? 0xB0000 : 0xB8000;
            for (uint32_t i = 0; i < 0x8000; i += 2) {
                ram_[base + i] = 0x20;
                ram_[base + i + 1] = 0x07;
            }
        } else if (Cga(l)) {
            std::memset(ram_ + 0xB8000, 0, 0x8000);
        } else {
            // The planes hold the text modes' cells as well: they are gone too.
            memory_.Clear();
            std::memset(ram_ + 0xB0000, 0, 0x10000);
        }
    }
    // Runs last, so that nothing above overwrites what the derived adapter sets up.
    ExtensionModeSet(mode);
}

// The palette registers and DAC entries the IBM EGA and VGA BIOSes load.
void EgaVga::DefaultPalette(const ModeInfo& mode) {
    // The palette values only make sense with the matching DAC set, so each branch chooses both.
    // Mode 0Fh and the 200-line modes must be tested before the general planar case.
    std::memset(attr_, 0, sizeof attr_);
    const Layout l = mode.layout;
    uint8_t* pal = attr_;
    attr_[kPlaneEnable] = 0x0F;
    DacSet dacSet = DacSet::Ega;
    auto text16 = [&] {
        for (int i = 0; i < 8; ++i) {
            pal[i] = uint8_t(i);
            pal[i + 8] = uint8_t(0x38 + i);
        }
        // Read as an EGA value, 14h is red at 2/3 and green at 1/3, or AA5500h; the loop's 06h
        // would give dark yellow, AAAA00h.
        pal[6] = 0x14;  // brown
    };
    if (l == Layout::Text) {
        attr_[kAttrModeControl] = uint8_t(mode.monochrome ? 0x0E : vga_ ? 0x0C : 0x08);
        attr_[kPanning] = uint8_t(vga_ ? 0x08 : 0x00);
        if (mode.monochrome) {
            // Entry 0 stays black, 1-7 are normal video, 9-15 add intensity, and entry 8 below has
            // intensity alone.
            for (int i = 1; i < 8; ++i) {
                pal[i] = 0x08;
                pal[i + 8] = 0x18;
            }
            pal[8] = 0x10;
            dacSet = DacSet::Mono;
        } else {
            text16();
        }
    } else if (l == Layout::Cga4) {
        attr_[kAttrModeControl] = 0x01;
        // Two-bit pixels reach only the first four entries. Read as RGBI, 13h, 15h and 17h are
        // colours 11, 13 and 15: light cyan, light magenta and white.
        const uint8_t cga[8] = {0x00, 0x13, 0x15, 0x17, 0x02, 0x04, 0x06, 0x07};
        for (int i = 0; i < 8; ++i) {
            pal[i] = cga[i];
            pal[i + 8] = uint8_t(0x10 + i);
        }
        dacSet = DacSet::Rgbi;
    } else if (l == Layout::Cga2) {
        attr_[kAttrModeControl] = 0x01;
        for (int i = 1; i < 16; ++i) pal[i] = 0x17;
        attr_[kPlaneEnable] = 0x01;
        dacSet = DacSet::Rgbi;
    } else if (mode.number == 0x0F) {
        attr_[kAttrModeControl] = 0x0B;  // graphics, monochrome, blink
        // Only planes 0 and 2 count, so a pixel value is reduced to 0, 1, 4 or 5 before the
        // lookup; value 3 becomes 1 and shows as normal video.
        attr_[kPlaneEnable] = 0x05;
        pal[0x01] = 0x08;
        pal[0x04] = 0x18;
        pal[0x05] = 0x18;
        pal[0x09] = 0x08;
        pal[0x0D] = 0x18;
        dacSet = DacSet::Mono;
    } else if (l == Layout::Planar16 && mode.height == 200) {
        attr_[kAttrModeControl] = 0x01;
        for (int i = 0; i < 8; ++i) {
            pal[i] = uint8_t(i);
            // Bit 4 is the intensity bit in the RGBI reading, so 10h-17h are the bright colours.
            // Entry 6 needs no exception here, because RGBI colour 6 is already brown.
            pal[i + 8] = uint8_t(0x10 + i);
        }
        dacSet = DacSet::Rgbi;
    } else if (l == Layout::Planar2) {
        attr_[kAttrModeControl] = 0x01;
        for (int i = 1; i < 16; ++i) pal[i] = 0x3F;
    } else if (l == Layout::Planar16) {
        attr_[kAttrModeControl] = 0x01;
        text16();
    } else {  // 256 colours
        attr_[kAttrModeControl] = 0x41;
        for (int i = 0; i < 16; ++i) pal[i] = uint8_t(i);
    }
    if (!vga_) return;
    dac_.SetPelMask(0xFF);
    if (Byte256(l)) {
        for (int i = 0; i < 256; ++i) dac_.Set(i, DefaultDac256(i));
    } else {
        // Entries 64-255 keep their old contents. The defaults cannot reach them, since colour
        // select was cleared above.
        for (int i = 0; i < 64; ++i) dac_.Set(i, DefaultDac64(dacSet, i));
    }
}

// --- what shows ---

bool EgaVga::VideoEnabled() const {
    return (attrIndex_ & kPaletteAddressSource) && !(seq_[kClockingMode] & kScreenOff);
}

uint32_t EgaVga::AttributeColour(uint8_t p) const {
    // The EGA has no DAC: the display itself interprets the palette value, and a colour display
    // reads it differently in 200-line modes.
    if (!vga_) {
        if (monoDisplay_) return MonoColour(p);
        return mode_ && mode_->height == 200 ? RgbiColour(p) : EgaColour(p);
    }
    uint8_t index = p & 0x3F;
    // Mode control bit 7 replaces index bits 4-5 with colour select bits 0-1; colour select bits
    // 2-3 always supply index bits 6-7. With bit 7 set, palette value 14h and colour select 06h
    // give 24h, then 64h.
    if (attr_[kAttrModeControl] & 0x80) index = uint8_t((index & 0x0F) | ((attr_[kColourSelect] & 3) << 4));
    index = uint8_t(index | ((attr_[kColourSelect] & 0x0C) << 4));
    return dac_.Colour(index);
}

uint32_t EgaVga::PixelColour(uint8_t value) const {
    // 256-colour bytes go straight to the DAC, bypassing the palette registers and plane enable.
    if (mode_ && Byte256(mode_->layout)) return dac_.Colour(value);
    return AttributeColour(attr_[value & attr_[kPlaneEnable] & 0x0F]);
}

bool EgaVga::GraphicsPicture(Picture& picture) const {
    if (!mode_ || !mode_->Graphics()) return false;
    const ModeInfo& m = *mode_;
    IndexFrame& f = picture.frame;
    f.width = m.width;
    f.height = m.height;
    f.pixels.assign(size_t(f.width) * f.height, 0);
    const uint32_t start = CrtcStart(), pitch = m.Pitch();
    if (Cga(m.layout)) {
        // The start address counts words here, single plane bytes in the planar modes and groups
        // of four bytes in the 256-colour modes, hence the different factors.
        const uint32_t origin = start * 2;
        for (int y = 0; y < f.height; ++y) {
            uint32_t line = origin + uint32_t(y & 1) * 0x2000 + uint32_t(y >> 1) * pitch;
            for (int x = 0; x < f.width; ++x) {
                uint8_t byte, v;
                if (m.layout == Layout::Cga4) {
                    // For x = 5 this reads the line's second byte, and the shift of 4 takes bits
                    // 5-4: the leftmost pixel sits in the highest bits. Offsets wrap at 32 KiB.
                    byte = ram_[0xB8000 + ((line + uint32_t(x / 4)) & 0x7FFF)];
                    v = uint8_t((byte >> (6 - 2 * (x % 4))) & 3);
                } else {
                    byte = ram_[0xB8000 + ((line + uint32_t(x / 8)) & 0x7FFF)];
                    v = uint8_t((byte >> (7 - x % 8)) & 1);
                }
                f.pixels[size_t(y) * f.width + x] = v;
            }
        }
    } else if (Planar(m.layout)) {
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                f.pixels[size_t(y) * f.width + x] = memory_.Pixel(start + uint32_t(y) * pitch + uint32_t(x / 8), 7 - x % 8);
    } else {
        const uint32_t origin = start * 4;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                f.pixels[size_t(y) * f.width + x] = memory_.Linear((origin + uint32_t(y) * pitch + uint32_t(x)) % memory_.Bytes());
    }
    const int colours = Byte256(m.layout) ? 256 : 16;
    // Pixels stay as numbers and the colours are resolved separately, so a palette change alters
    // only this table. Sixteen-colour modes leave the entries above 15 untouched.
    for (int i = 0; i < colours; ++i) picture.colours[size_t(i)] = PixelColour(uint8_t(i));
    // Blanking keeps the pixel numbers and makes every colour the same.
    if (!VideoEnabled()) {
        // Blanked: the border colour while the palette is open, else black.
        uint32_t blank = (seq_[kClockingMode] & kScreenOff) ? 0 : AttributeColour(attr_[kOverscan]);
        picture.colours.fill(blank);
    }
    return true;
}

// The ranges use the same offsets that Landing returns: RAM window, plane or linear, depending on
// the layout.
std::vector<AddressRange> EgaVga::VisibleGraphics() const {
    std::vector<AddressRange> out;
    if (!mode_ || !mode_->Graphics()) return out;
    const ModeInfo& m = *mode_;
    const uint32_t start = CrtcStart();
    if (Cga(m.layout)) {
        // Even and odd lines are two separate blocks. For 200 lines of 80 bytes each is 8000
        // bytes, so from start 0 they are 0-1F40h and 2000h-3F40h.
        uint32_t half = m.Pitch() * (m.height / 2);
        AddWrapped(out, start * 2, half, 0x8000);
        AddWrapped(out, start * 2 + 0x2000, half, 0x8000);
    } else if (Planar(m.layout)) {
        AddWrapped(out, start, m.Pitch() * m.height, memory_.PlaneSize());
    } else {
        AddWrapped(out, start * 4, m.Pitch() * m.height, memory_.Bytes());
    }
    return out;
}

std::optional<uint32_t> EgaVga::PlanarOffset(uint8_t page, int x, int y) const {
    // PutPixel and GetPixel check the same bounds before they dereference the result; a new caller
    // must do so too or handle the empty value.
    if (!mode_ || x < 0 || y < 0 || x >= mode_->width || y >= mode_->height) return std::nullopt;
    return uint32_t(page) * mode_->pageSize + uint32_t(y) * mode_->Pitch() + uint32_t(x / 8);
}

bool EgaVga::PutPixel(uint8_t page, int x, int y, uint8_t colour) {
    if (!mode_ || !mode_->Graphics()) return false;
    const ModeInfo& m = *mode_;
    // A point off the screen counts as handled but draws nothing; false is kept for when no
    // graphics mode is set. GetPixel likewise returns 0 or no value.
    if (x < 0 || y < 0 || x >= m.width || y >= m.height) return true;
    const bool xorIt = colour & 0x80;
    if (Cga(m.layout)) {
        CgaPutPixel(ram_ + 0xB8000, m.layout, x, y, colour);
    } else if (Planar(m.layout)) {
        const uint32_t offset = *PlanarOffset(page, x, y);
        const uint8_t bit = uint8_t(0x80 >> (x % 8));
        // All four planes are visited so that a plain write also clears bits of the old colour.
        // Over colour 3, colour 05h leaves 5, while 85h leaves 3 XOR 5 = 6.
        for (int p = 0; p < 4; ++p) {
            uint8_t b = memory_.Plane(p, offset);
            bool on = (colour >> p) & 1;
            b = xorIt ? uint8_t(b ^ (on ? bit : 0)) : uint8_t(on ? b | bit : b & ~bit);
            memory_.SetPlane(p, offset, b);
        }
    } else {
        // Here the whole byte is the colour, so bit 7 does not XOR, and the page is ignored.
        memory_.SetLinear(uint32_t(y) * m.Pitch() + uint32_t(x), colour);
    }
    return true;
}

std::optional<uint8_t> EgaVga::GetPixel(uint8_t page, int x, int y) const {
    if (!mode_ || !mode_->Graphics()) return std::nullopt;
    const ModeInfo& m = *mode_;
    if (x < 0 || y < 0 || x >= m.width || y >= m.height) return 0;
    if (Cga(m.layout)) return CgaGetPixel(ram_ + 0xB8000, m.layout, x, y);
    // The bit number counts from the right: x = 13 gives bit 2, the same bit as PutPixel's mask
    // 80h >> 5 = 04h.
    if (Planar(m.layout)) return memory_.Pixel(*PlanarOffset(page, x, y), 7 - x % 8);
    return memory_.Linear(uint32_t(y) * m.Pitch() + uint32_t(x));
}

}  // namespace testpc
