#include "interrupt_call.h"

__attribute__((noinline)) Registers RegistersForPairs(uint32_t bxAx, uint32_t dxCx) {
    uint16_t segment = DataSegment();
    return Registers{.ax = uint16_t(bxAx), .bx = uint16_t(bxAx >> 16), .cx = uint16_t(dxCx),
                     .dx = uint16_t(dxCx >> 16), .ds = segment, .es = segment};
}

// Out of line: copied into its callers it costs more than the call.
[[gnu::noinline]] Registers InterruptPairs(uint8_t number, uint32_t bxAx, uint32_t dxCx) {
    Registers regs = RegistersForPairs(bxAx, dxCx);
    CallInterrupt(number, regs);
    return regs;
}

[[gnu::noinline]] Registers InterruptAxBx(uint32_t numberAx, uint16_t bx) {
    Registers regs = RegistersFor(uint16_t(numberAx), bx);
    CallInterrupt(uint8_t(numberAx >> 16), regs);
    return regs;
}

Registers CallImage;

[[gnu::noinline]] void BiosCallIn(uint32_t numberAx, uint16_t bx, uint16_t dx) {
    CallImage = Registers{.ax = uint16_t(numberAx), .bx = bx, .dx = dx};
    CallInterrupt(uint8_t(numberAx >> 16), CallImage);
}

void SetVector(uint8_t number, FarAddress handler) {
    Registers regs = RegistersFor(HighLow(0x25, number), 0, 0, handler.offset);
    regs.ds = handler.segment;
    CallInterrupt(0x21, regs);
}
