// The interrupted program of GLANCE's test-PC tests. It writes some text,
// sets its own disk transfer address and prints where its stop flag lies,
// then, by its command tail:
//   (empty)  loops until the test sets the flag, then checks that its DTA
//            and PSP are its own again and prints "DTA ok" / "PSP ok";
//   K        reads keys through BIOS function 00h and prints each key word
//            until the flag is set (a key read after the flag ends it);
//   S        (with any of the others) first makes \SUB the current directory;
//   D        waits for the flag to become 2, makes one directory search
//            (a long DOS call when the test PC makes it one), then loops
//            until the flag is 1.
#include "counted_string.h"
#include "hardware.h"
#include "program.h"

extern "C" {
volatile uint8_t VictimStop;
}

namespace {
uint8_t ownDta[128];

uint16_t Near(const volatile void* p) { return uint16_t(reinterpret_cast<uintptr_t>(p)); }

void Hex(uint16_t value) {
    char digits[4];
    for (int i = 3; i >= 0; --i, value >>= 4) digits[i] = "0123456789ABCDEF"[value & 15];
    WriteHandle(1, TextView{digits, 4});
}

bool TailHas(char c) {
    TextView tail = CommandTail();
    for (uint16_t i = 0; i < tail.length; ++i)
        if (tail[i] == c) return true;
    return false;
}
}  // namespace

extern "C" int ProgramMain() {
    for (int line = 0; line < 3; ++line)
        WriteHandle(1, Literal("The quick brown fox jumps over the lazy dog. 0123456789\r\n"));
    if (TailHas('S')) {
        static char sub[] = "\\SUB";
        CallDos(0x3B00, 0, 0, Near(sub));
    }
    CallDos(0x1A00, 0, 0, Near(ownDta));
    uint16_t psp = CallDos(0x5100).bx;
    WriteHandle(1, Literal("STOP="));
    Hex(DataSegment());
    WriteHandle(1, Literal(":"));
    Hex(Near(&VictimStop));
    WriteHandle(1, Literal("\r\n"));

    if (TailHas('K')) {
        while (!VictimStop) {
            Registers regs;
            regs.ax = 0x0000;
            CallInterrupt(0x16, regs);
            WriteHandle(1, Literal("KEY="));
            Hex(regs.ax);
            WriteHandle(1, Literal("\r\n"));
        }
        return 0;
    }
    if (TailHas('D')) {
        while (VictimStop == 0) {
        }
        static char pattern[] = "*.*";
        Registers search;
        search.ax = 0x4E00;
        search.cx = 0;
        search.dx = Near(pattern);
        search.ds = DataSegment();
        CallInterrupt(0x21, search);
        while (VictimStop != 1) {
        }
        return 0;
    }
    while (!VictimStop) {
    }
    Registers dta = CallDos(0x2F00);
    bool dtaOk = dta.es == DataSegment() && dta.bx == Near(ownDta);
    bool pspOk = CallDos(0x5100).bx == psp;
    WriteHandle(1, dtaOk ? Literal("DTA ok\r\n") : Literal("DTA changed\r\n"));
    WriteHandle(1, pspOk ? Literal("PSP ok\r\n") : Literal("PSP changed\r\n"));
    return dtaOk && pspOk ? 0 : 1;
}
