// Prints what DetectAdapter found, then the raw answers of the probes it
// relies on, so that a script can check the code against the rules.
#include "adapter.h"
#include "hardware.h"
#include "report.h"

namespace {
constexpr uint16_t kReadings = 32768;

bool StatusBit7Moves() {
    uint8_t first = InByte(0x3BA) & 0x80;
    for (uint16_t i = 0; i < kReadings; ++i)
        if ((InByte(0x3BA) & 0x80) != first) return true;
    return false;
}
}  // namespace

extern "C" int ProgramMain() {
    int16_t code = DetectAdapter();
    SayNumber(Literal("code"), code);
    SayHex(Literal("segment"), VideoSegment);
    SayHex(Literal("port"), RetracePort);
    SayHex(Literal("crtc"), PeekWord(0x40, 0x63));
    SayNumber(Literal("moves"), StatusBit7Moves());
    Registers vga;
    vga.ax = 0x1A00;
    CallInterrupt(0x10, vga);
    SayHex(Literal("vga_al"), vga.al());
    SayHex(Literal("vga_bl"), vga.bl());
    Registers ega;
    ega.ax = 0x1200;
    ega.bx = 0x0010;
    CallInterrupt(0x10, ega);
    SayHex(Literal("ega_bl"), ega.bl());
    SayHex(Literal("ega_bh"), ega.bh());
    SayHex(Literal("ega_cl"), ega.cl());
    SayLine();
    return 0;
}
