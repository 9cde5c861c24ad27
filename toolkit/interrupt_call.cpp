/*
 * Builds a register set and issues a software interrupt with it; DS and ES get the data segment so
 * near offsets resolve there.
 */
#include "interrupt_call.h"
#include "hardware.h"

Registers RegistersFor(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
    Registers regs;
    regs.ax = ax;
    regs.bx = bx;
    regs.cx = cx;
    regs.dx = dx;
    regs.ds = regs.es = DataSegment();
    return regs;
}

Registers Interrupt(uint8_t number, uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
    Registers regs = RegistersFor(ax, bx, cx, dx);
    CallInterrupt(number, regs);
    return regs;
}
