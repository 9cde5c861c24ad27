/*
 * Packs register values into an image, issues the interrupt and leaves the results in the shared
 * CallImage.
 */
#include "interrupt_call.h"

__attribute__((noinline)) Registers RegistersForPairs(uint32_t bxAx, uint32_t dxCx) {
    uint16_t segment = DataSegment();
    return Registers{.ax = uint16_t(bxAx), .bx = uint16_t(bxAx >> 16), .cx = uint16_t(dxCx),
                     .dx = uint16_t(dxCx >> 16), .ds = segment, .es = segment};
}

Registers CallImage;

// Out of line: copied into its callers it costs more than the call.
[[gnu::noinline]] void InterruptPairs(uint8_t number, uint32_t bxAx, uint32_t dxCx) {
    // Overwrites the previous call's results, so callers must take what they need first.
    CallImage = RegistersForPairs(bxAx, dxCx);
    CallInterrupt(number, CallImage);
}

[[gnu::noinline]] void InterruptAxBx(uint32_t numberAx, uint16_t bx) {
    // INT 21h with AX = 3000h arrives as 00213000h.
    InterruptPairs(uint8_t(numberAx >> 16), uint32_t(bx) << 16 | uint16_t(numberAx), 0);
}

void SetVector(uint8_t number, FarAddress handler) {
    Registers regs = RegistersFor(HighLow(0x25, number), 0, 0, handler.offset);
    // Function 25h takes the handler in DS:DX, so DS leaves the program's segment here.
    regs.ds = handler.segment;
    CallInterrupt(0x21, regs);
}
