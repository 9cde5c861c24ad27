// A program for GLANCE to interrupt in a video mode of its choice: the two
// hex digits of its command tail name the BIOS mode, and a T after them
// loads the 8x8 font (43 rows on an EGA, 50 on a VGA). It prints where its
// flags lie, sets the mode, fills the mode's video memory with a pattern,
// raises its drawn flag and loops until the test sets its stop flag.
#include "counted_string.h"
#include "hardware.h"
#include "program.h"

struct VictimFlags {
    uint8_t stop;
    uint8_t drawn;  // the byte after the stop flag
};
volatile VictimFlags Flags;

namespace {
void Hex(uint16_t value) {
    char digits[4];
    for (int i = 3; i >= 0; --i, value >>= 4) digits[i] = "0123456789ABCDEF"[value & 15];
    WriteHandle(1, TextView{digits, 4});
}

uint8_t HexDigit(char c) {
    if (c >= '0' && c <= '9') return uint8_t(c - '0');
    if (c >= 'A' && c <= 'F') return uint8_t(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return uint8_t(c - 'a' + 10);
    return 0;
}
}  // namespace

extern "C" int ProgramMain() {
    TextView tail = CommandTail();
    uint8_t mode = 3;
    if (tail.length >= 3) mode = uint8_t(HexDigit(tail[1]) << 4 | HexDigit(tail[2]));
    WriteHandle(1, Literal("STOP="));
    Hex(DataSegment());
    WriteHandle(1, Literal(":"));
    Hex(uint16_t(reinterpret_cast<uintptr_t>(&Flags)));
    WriteHandle(1, Literal("\r\n"));

    Registers regs;
    regs.ax = mode;
    CallInterrupt(0x10, regs);
    const bool text = mode <= 3 || mode == 7;
    uint16_t rows = 25;
    if (text && tail.length >= 4 && tail[3] == 'T') {
        regs = Registers{};
        regs.ax = 0x1112;
        CallInterrupt(0x10, regs);
        rows = uint16_t(PeekByte(0x40, 0x84) + 1);
    }
    const uint16_t segment = mode == 7 ? 0xB000 : text || mode <= 6 ? 0xB800 : 0xA000;
    const uint16_t bytes = text ? uint16_t(rows * 160) : mode <= 6 ? 0x4000 : 0xFFFF;
    for (uint16_t at = 0; at < bytes; ++at) {
        uint8_t value = uint8_t(at * 7 + 3);
        if (text && (at & 1) == 0) value = uint8_t('A' + at / 2 % 26);
        if (text && (at & 1) == 1) value = 0x1E;
        PokeByte(segment, at, value);
    }
    Flags.drawn = 1;
    while (!Flags.stop) {
    }
    return 0;
}
