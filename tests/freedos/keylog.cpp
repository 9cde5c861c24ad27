// Shows every key the BIOS hands out (INT 16h function 10h) as four hex
// digits, scan code then character, for the FreeDOS harness's keyboard
// tests. "KEYLOG SLOW" masks IRQ 1 for two timer ticks after each key, so
// that the next codes must wait in the keyboard controller, as they do when
// a busy program or a loaded host holds the guest up. "KEYLOG DEAF" masks
// IRQ 1 for good: no key reaches the BIOS. "KEYLOG BUSY" reads no key: the
// BIOS buffer fills.
#include "hardware.h"
#include "program.h"

namespace {
constexpr uint16_t kPicMaskPort = 0x21;
constexpr uint8_t kKeyboardIrq = 0x02;  // IRQ 1's bit in the master PIC's mask
constexpr uint16_t kBiosDataSegment = 0x40;
constexpr uint16_t kTickCount = 0x6C;  // low word of the BIOS tick count
constexpr uint16_t kSlowTicks = 2;

void Put(char c) {
    Registers regs;
    regs.ax = HighLow(0x0E, uint8_t(c));  // teletype output: no DOS, no Ctrl-C check
    regs.bx = 0x0007;
    CallInterrupt(0x10, regs);
}

void Put(TextView text) {
    for (uint16_t i = 0; i < text.length; ++i) Put(text[i]);
}

void PutHex(uint16_t value) {
    for (int shift = 12; shift >= 0; shift -= 4) Put("0123456789ABCDEF"[(value >> shift) & 0xF]);
}

void MaskKeyboard(bool masked) {
    uint8_t mask = InByte(kPicMaskPort);
    OutByte(kPicMaskPort, masked ? uint8_t(mask | kKeyboardIrq) : uint8_t(mask & ~kKeyboardIrq));
}

void WaitTicks(uint16_t ticks) {
    uint16_t start = PeekWord(kBiosDataSegment, kTickCount);
    while (uint16_t(PeekWord(kBiosDataSegment, kTickCount) - start) < ticks) {
    }
}

bool TailIs(TextView word) {
    TextView tail = CommandTail();
    uint16_t at = 0;
    while (at < tail.length && tail[at] == ' ') ++at;
    if (tail.length - at != word.length) return false;
    for (uint16_t i = 0; i < word.length; ++i)
        if ((tail[uint16_t(at + i)] & ~0x20) != word[i]) return false;
    return true;
}
}  // namespace

extern "C" int ProgramMain() {
    bool slow = TailIs(Literal("SLOW"));
    if (TailIs(Literal("DEAF"))) {
        MaskKeyboard(true);
        Put(Literal("KEYLOG deaf\r\n"));
        for (;;) {
        }
    }
    if (TailIs(Literal("BUSY"))) {
        Put(Literal("KEYLOG busy\r\n"));
        for (;;) {
        }
    }
    Put(slow ? Literal("KEYLOG slow\r\n") : Literal("KEYLOG\r\n"));
    for (;;) {
        Registers regs;
        regs.ax = 0x1000;  // read a key, enhanced keyboard codes
        CallInterrupt(0x16, regs);
        PutHex(regs.ax);
        Put(' ');
        if (slow) {
            MaskKeyboard(true);
            WaitTicks(kSlowTicks);
            MaskKeyboard(false);
        }
    }
}
