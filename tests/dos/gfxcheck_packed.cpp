// The 256-colour picture: a grid of all 256 colours, a pattern whose rows
// cross the 64 KB bank boundaries mid-line, and a copy of the grid made
// through the read bank (Tseng: read and write bank apart) or the window
// (Paradise: 4 KB steps, and a bank write while locked that must be ignored).
#include "gfxcheck.h"

namespace gfx {
namespace {
constexpr uint16_t kVideo = 0xA000;
constexpr uint32_t kBank = 0x10000;

uint8_t copyRow[800];

Chip chip;
TsengKind tseng;

void SelectBanks(uint8_t read, uint8_t write) {
    if (chip == Chip::Tseng) {
        uint8_t value = tseng == TsengKind::Et4000 ? uint8_t(read << 4 | write)
                                                   : uint8_t(0x40 | read << 3 | write);
        OutByte(kTsengBank, value);
    } else if (chip == Chip::Paradise) {
        SetGc(kGcParadiseBank, uint8_t(write * 16));  // one window for both
    }
}

uint16_t Piece(uint32_t address, uint16_t count) {
    uint32_t room = kBank - (address & 0xFFFF);
    return room < count ? uint16_t(room) : count;
}

// Bytes at a linear address, switching 64 KB banks where they cross.
void WriteLinear(uint32_t address, const uint8_t* from, uint16_t count) {
    while (count > 0) {
        uint16_t n = Piece(address, count);
        SelectBanks(uint8_t(address >> 16), uint8_t(address >> 16));
        FarCopy(kVideo, uint16_t(address), DataSegment(), Near(from), n);
        address += n;
        from += n;
        count = uint16_t(count - n);
    }
}

// Paradise: the window placed on the 4 KB step below the row, so that no
// row crosses it.
void WriteWindowed(uint32_t address, const uint8_t* from, uint16_t count) {
    SetGc(kGcParadiseBank, uint8_t(address >> 12));
    FarCopy(kVideo, uint16_t(address & 0xFFF), DataSegment(), Near(from), count);
}

void CopyLinear(uint32_t from, uint32_t to, uint16_t count) {
    if (chip == Chip::Paradise) {
        SetGc(kGcParadiseBank, uint8_t(from >> 12));
        FarCopy(DataSegment(), Near(copyRow), kVideo, uint16_t(from & 0xFFF), count);
        WriteWindowed(to, copyRow, count);
        return;
    }
    while (count > 0) {
        uint16_t n = Piece(to, Piece(from, count));
        SelectBanks(uint8_t(from >> 16), uint8_t(to >> 16));
        FarCopy(kVideo, uint16_t(to), kVideo, uint16_t(from), n);
        from += n;
        to += n;
        count = uint16_t(count - n);
    }
}

uint8_t dac[768];

void LoadPalette() {
    for (uint16_t i = 0; i < 256; ++i) {
        dac[i * 3] = uint8_t(i >> 2);
        dac[i * 3 + 1] = uint8_t(((i & 3) * 21) ^ ((i >> 4) & 7));
        dac[i * 3 + 2] = uint8_t((i * 37) & 63);
    }
    Video(0x1012, 0, 256, Near(dac));
}

void ParadiseLockCheck(uint16_t width) {
    SetGc(kGcParadiseBank, 0);
    SetGc(kGcParadiseLock, 0);
    SetGc(kGcParadiseBank, 16);  // locked: must not move the window
    for (uint16_t i = 0; i < 64; ++i) copyRow[i] = 0xFF;
    FarCopy(kVideo, uint16_t(2 * width + 16), DataSegment(), Near(copyRow), 64);
    SetGc(kGcParadiseLock, kParadiseUnlocked);
}
}  // namespace

void DrawPacked(const ModeInfo& mode, TsengKind kind) {
    chip = mode.chip;
    tseng = kind;
    if (chip == Chip::Paradise) SetGc(kGcParadiseLock, kParadiseUnlocked);
    LoadPalette();
    uint16_t w = mode.width, h = mode.height, quarter = uint16_t(h / 4);
    for (uint16_t y = 0; y < h - quarter; ++y) {
        for (uint16_t x = 0; x < w; ++x)
            pixelRow[x] = y < quarter ? uint8_t((y * 16 / quarter) * 16 + x * 16 / w)
                                      : uint8_t((x ^ (y * 3)) + y);
        uint32_t address = uint32_t(y) * w;
        if (chip == Chip::Paradise && y >= h / 2)
            WriteWindowed(address, pixelRow, w);
        else
            WriteLinear(address, pixelRow, w);
    }
    for (uint16_t y = uint16_t(h - quarter); y < h; ++y)
        CopyLinear(uint32_t(y - (h - quarter)) * w, uint32_t(y) * w + 5, uint16_t(w - 5));
    if (chip == Chip::Paradise) ParadiseLockCheck(w);
}

TsengKind DetectTseng() {
    uint8_t old = InByte(kTsengBank);
    OutByte(kTsengBank, 0xA5);
    uint8_t echo = InByte(kTsengBank);
    OutByte(kTsengBank, old);
    if (echo == 0xA5) return TsengKind::Et4000;
    if ((echo & 0x3F) == 0x25) return TsengKind::Et3000;
    return TsengKind::Unknown;
}

bool ParadisePresent() {
    constexpr char kSignature[] = "VGA=";
    for (uint16_t i = 0; i < 4; ++i)
        if (PeekByte(0xC000, uint16_t(0x7D + i)) != uint8_t(kSignature[i])) return false;
    return true;
}

}  // namespace gfx
