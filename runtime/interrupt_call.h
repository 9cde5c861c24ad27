// The one way to call an interrupt from the registers that matter: the
// others go in as 0, DS = ES = the program's segment (for near pointers in
// DX, SI and DI). Out of line, so that each call site stays small.
#pragma once
#include <stdint.h>
#include "hardware.h"
#include "registers.h"

// Every call leaves its registers in one fixed image, read at its own
// address (no result copied, no return slot on the caller's stack). The
// image stays as the call left it until the next call.
extern Registers CallImage;

// AX with BX and CX with DX go paired in two registers, so that a call
// passes at most one word on the stack.
void InterruptPairs(uint8_t number, uint32_t bxAx, uint32_t dxCx);
inline Registers& Interrupt(uint8_t number, uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx = 0) {
    InterruptPairs(number, uint32_t(bx) << 16 | ax, uint32_t(dx) << 16 | cx);
    return CallImage;
}

// The frequent form, CX = DX = 0: the number and AX travel in one register,
// so a call passes nothing on the stack.
void InterruptAxBx(uint32_t numberAx, uint16_t bx);
inline Registers& Interrupt(uint8_t number, uint16_t ax, uint16_t bx = 0) {
    InterruptAxBx(uint32_t(number) << 16 | ax, bx);
    return CallImage;
}

// The same register image, for a call made elsewhere (the critical-error
// guard); the pairs as above, nothing on the stack.
Registers RegistersForPairs(uint32_t bxAx, uint32_t dxCx);
inline Registers RegistersFor(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    return RegistersForPairs(uint32_t(bx) << 16 | ax, uint32_t(dx) << 16 | cx);
}

// A DOS function (INT 21h).
inline Registers& CallDos(uint16_t ax, uint16_t bx = 0) { return Interrupt(0x21, ax, bx); }
inline Registers& CallDos(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx = 0) {
    return Interrupt(0x21, ax, bx, cx, dx);
}

// Points an interrupt vector at a handler through DOS (function 25h).
void SetVector(uint8_t number, FarAddress handler);

inline uint16_t NearOffset(const void* p) { return uint16_t(reinterpret_cast<uintptr_t>(p)); }
