// GFXCHECK MODE [/X] [/S]: sets MODE, programs a palette and draws the
// mode's fixed test picture, then waits for a key and puts the old mode back.
//   MODE: 04 05 06 0D 0E 0F 10 11 12 13 (hex BIOS modes), HERC (720x348, both
//   pages), TSENG29 TSENG2D TSENG2E TSENG30 (ET3000 or ET4000, told apart by
//   the bank register), PARA58 PARA5E PARA5F.
//   /X: end at once and leave the picture; /S: create MODE.DON when drawn.
// The words "GFXDONE" and MODE in the BIOS's intra-application area
// (0040:00F0) also say that the picture is complete.
// Return codes: 0 drawn, 1 usage, 2 the BIOS did not set the mode, 3 the
// adapter the mode needs is not there.
#include "gfxcheck.h"
#include "counted_string.h"
#include "program.h"

namespace gfx {
uint8_t pixelRow[800];
}

namespace {
using namespace gfx;

constexpr ModeInfo kModes[] = {
    {"04", 0x04, Family::Cga4, Chip::None, 320, 200, 0, 1, false},
    {"05", 0x05, Family::Cga4, Chip::None, 320, 200, 0, 1, false},
    {"06", 0x06, Family::Cga2, Chip::None, 640, 200, 0, 1, false},
    {"0D", 0x0D, Family::Planar, Chip::None, 320, 200, 0x2000, 2, false},
    {"0E", 0x0E, Family::Planar, Chip::None, 640, 200, 0x4000, 2, false},
    // Plane 0 only: what planes 1-3 show here differs with the BIOS (colour
    // plane enable 05h or 01h) and a bit in plane 2 alone blinks.
    {"0F", 0x0F, Family::Planar, Chip::None, 640, 350, 0x8000, 2, false, 0x01},
    {"10", 0x10, Family::Planar, Chip::None, 640, 350, 0x8000, 2, false},
    {"11", 0x11, Family::Planar, Chip::None, 640, 480, 0, 1, true},
    {"12", 0x12, Family::Planar, Chip::None, 640, 480, 0, 1, true},
    {"13", 0x13, Family::Packed, Chip::None, 320, 200, 0, 1, false},
    {"HERC", 0, Family::Hercules, Chip::None, 720, 348, 0x8000, 2, false},
    {"TSENG29", 0x29, Family::Planar, Chip::Tseng, 800, 600, 0, 1, true},
    {"TSENG2D", 0x2D, Family::Packed, Chip::Tseng, 640, 350, 0, 1, false},
    {"TSENG2E", 0x2E, Family::Packed, Chip::Tseng, 640, 480, 0, 1, false},
    {"TSENG30", 0x30, Family::Packed, Chip::Tseng, 800, 600, 0, 1, false},
    {"PARA58", 0x58, Family::Planar, Chip::Paradise, 800, 600, 0, 1, true},
    {"PARA5E", 0x5E, Family::Packed, Chip::Paradise, 640, 400, 0, 1, false},
    {"PARA5F", 0x5F, Family::Packed, Chip::Paradise, 640, 480, 0, 1, false},
};

constexpr uint16_t kBiosData = 0x40;
constexpr uint16_t kBiosMode = 0x49;
constexpr uint16_t kIntraApplicationArea = 0xF0;
constexpr uint8_t kMonochromeText = 7;
constexpr uint16_t kCgaColourSelect = 0x3D9;

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

bool SameWord(TextView word, const char* name) {
    uint16_t i = 0;
    for (; name[i] != 0; ++i)
        if (i >= word.length || Upper(word[i]) != name[i]) return false;
    return i == word.length;
}

struct Arguments {
    const ModeInfo* mode = nullptr;
    bool exitAtOnce = false;
    bool signalFile = false;
};

Arguments Parse(TextView tail) {
    Arguments args;
    uint16_t i = 0;
    while (i < tail.length) {
        while (i < tail.length && tail[i] == ' ') ++i;
        uint16_t start = i;
        while (i < tail.length && tail[i] != ' ') ++i;
        TextView word{tail.text + start, uint16_t(i - start)};
        if (word.length == 0) break;
        if (SameWord(word, "/X")) {
            args.exitAtOnce = true;
        } else if (SameWord(word, "/S")) {
            args.signalFile = true;
        } else {
            args.mode = nullptr;
            for (const ModeInfo& m : kModes)
                if (SameWord(word, m.name)) args.mode = &m;
            if (args.mode == nullptr) return Arguments{};
        }
    }
    return args;
}

void Say(TextView a, TextView b = {}, TextView c = {}) {
    WriteHandle(1, a);
    WriteHandle(1, b);
    WriteHandle(1, c);
    WriteHandle(1, Literal("\r\n"));
}

TextView Name(const ModeInfo& mode) {
    uint16_t n = 0;
    while (mode.name[n] != 0) ++n;
    return TextView{mode.name, n};
}

void MarkArea(const ModeInfo* mode) {
    for (uint16_t i = 0; i < 16; ++i) PokeByte(kBiosData, uint16_t(kIntraApplicationArea + i), 0);
    if (mode == nullptr) return;
    constexpr char kDone[] = "GFXDONE ";
    for (uint16_t i = 0; i < 8; ++i) PokeByte(kBiosData, uint16_t(kIntraApplicationArea + i), uint8_t(kDone[i]));
    for (uint16_t i = 0; mode->name[i] != 0; ++i)
        PokeByte(kBiosData, uint16_t(kIntraApplicationArea + 8 + i), uint8_t(mode->name[i]));
}

// The palettes: each differs from the mode's default, so that a palette
// service that does nothing shows.
uint8_t paletteRegisters[17];
uint8_t dacEntries[16 * 3];

void ProgramPalette(const ModeInfo& mode) {
    switch (mode.biosMode) {
    case 0x04:
        Video(0x0B00, 0x0100);  // palette 0: green, red, brown
        Video(0x0B00, 0x0011);  // blue background, bright foreground
        return;
    case 0x05: Video(0x0B00, 0x0004); return;  // red background
    case 0x06:
        // Not INT 10h AH=0Bh: EGA and VGA BIOSes disagree on what it does in
        // mode 06h. A CGA's colour select register sets the foreground; EGA
        // and VGA have none, so they show white.
        OutByte(kCgaColourSelect, 0x0E);
        return;
    case 0x0D:
    case 0x0E:
        // The 200-line modes read a palette register as RGBI (bit 4 intensity).
        for (uint8_t i = 0; i < 16; ++i) {
            uint8_t v = uint8_t(15 - i);
            paletteRegisters[i] = uint8_t((v & 7) | (v & 8) << 1);
        }
        paletteRegisters[16] = 0;
        Video(0x1002, 0, 0, Near(paletteRegisters));
        return;
    case 0x10:
        for (uint8_t i = 0; i < 16; ++i) paletteRegisters[i] = uint8_t((i * 5 + 7) & 63);
        paletteRegisters[16] = 0;
        Video(0x1002, 0, 0, Near(paletteRegisters));
        return;
    case 0x11:
        // BIOSes disagree on palette registers 2-14 here (all 3Fh, or 00h and
        // 3Fh in turn), which show only where planes 1-3 hold bits: set them.
        for (uint8_t i = 0; i < 16; ++i) paletteRegisters[i] = (i & 1) ? 0x3F : 0x00;
        paletteRegisters[16] = 0;
        Video(0x1002, 0, 0, Near(paletteRegisters));
        Video(0x1010, 0x00, HighLow(0, 20), HighLow(0, 0));
        Video(0x1010, 0x3F, HighLow(50, 10), HighLow(63, 0));
        return;
    case 0x12:
    case 0x29:
    case 0x58:
        for (uint8_t i = 0; i < 16; ++i) {
            paletteRegisters[i] = i;
            dacEntries[i * 3] = uint8_t(i * 4 + 3);
            dacEntries[i * 3 + 1] = uint8_t(63 - i * 4);
            dacEntries[i * 3 + 2] = uint8_t((i * 13) & 63);
        }
        paletteRegisters[16] = 0;
        Video(0x1002, 0, 0, Near(paletteRegisters));
        Video(0x1012, 0, 16, Near(dacEntries));
        return;
    default: return;  // 0Fh keeps its monochrome palette; 256 colours load their own
    }
}

char doneName[13];

// MODE.DON: one name a mode, so that a host watching the drive can tell the
// pictures of one session apart.
void SignalFile(const ModeInfo& mode) {
    uint16_t n = 0;
    for (; mode.name[n] != 0; ++n) doneName[n] = mode.name[n];
    constexpr char kExtension[] = ".DON";
    for (char c : kExtension) doneName[n++] = c;
    Registers regs = CallDos(0x3C00, 0, 0, Near(doneName));
    if (!regs.Carry()) CallDos(0x3E00, regs.ax);
}

void WaitKey() {
    Registers regs;
    regs.ax = 0;
    CallInterrupt(0x16, regs);
}
}  // namespace

extern "C" int ProgramMain() {
    Arguments args = Parse(CommandTail());
    if (args.mode == nullptr) {
        Say(Literal("usage: GFXCHECK 04|05|06|0D|0E|0F|10|11|12|13|HERC|TSENG29|TSENG2D|TSENG2E|"
                    "TSENG30|PARA58|PARA5E|PARA5F [/X] [/S]"));
        return 1;
    }
    const ModeInfo& mode = *args.mode;
    MarkArea(nullptr);
    uint8_t oldMode = uint8_t(Video(0x0F00).al() & 0x7F);
    TsengKind tseng = TsengKind::Unknown;
    if (mode.chip == Chip::Tseng) {
        tseng = DetectTseng();
        if (tseng == TsengKind::Unknown) {
            Say(Literal("no Tseng bank register at 3CDh"));
            return 3;
        }
    }
    if (mode.chip == Chip::Paradise && !ParadisePresent()) {
        Say(Literal("no Paradise BIOS (VGA= at C000:007D)"));
        return 3;
    }
    if (mode.family == Family::Hercules) {
        if (PeekByte(kBiosData, kBiosMode) != kMonochromeText) {
            Say(Literal("HERC needs a Hercules card in monochrome text mode"));
            return 3;
        }
        DrawHercules();
    } else {
        Video(mode.biosMode);
        if ((Video(0x0F00).al() & 0x7F) != mode.biosMode) {
            Say(Literal("the BIOS did not set mode "), Name(mode));
            return 2;
        }
        ProgramPalette(mode);
        switch (mode.family) {
        case Family::Cga4:
        case Family::Cga2: DrawCga(mode); break;
        case Family::Planar: DrawPlanar(mode); break;
        default: DrawPacked(mode, tseng); break;
        }
    }
    MarkArea(&mode);
    if (args.signalFile) SignalFile(mode);
    if (args.exitAtOnce) return 0;
    WaitKey();
    if (mode.family == Family::Hercules) LeaveHercules();
    Video(oldMode);
    TextView chipName = tseng == TsengKind::Et4000   ? Literal(" ET4000")
                        : tseng == TsengKind::Et3000 ? Literal(" ET3000")
                                                     : TextView{};
    Say(Literal("GFXCHECK "), Name(mode), chipName);
    return 0;
}
