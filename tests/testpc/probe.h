// A tiny COM program assembled in the test: loads AX..DX, issues one interrupt,
// stores AX, BX, CX, DX, the flags and ES at 0200h.. of its PSP, and ends.
#pragma once

#include <cstdint>
#include <vector>

#include "testpc/machine.h"

namespace probe {

struct Answer {
    uint16_t ax, bx, cx, dx, flags, es;
};

inline std::vector<uint8_t> Program(uint8_t n, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    auto lo = [](uint16_t v) { return uint8_t(v); };
    auto hi = [](uint16_t v) { return uint8_t(v >> 8); };
    return {
        0xB8, lo(ax), hi(ax),              // mov ax, imm
        0xBB, lo(bx), hi(bx),              // mov bx, imm
        0xB9, lo(cx), hi(cx),              // mov cx, imm
        0xBA, lo(dx), hi(dx),              // mov dx, imm
        0xCD, n,                           // int n
        0xA3, 0x00, 0x02,                  // mov [0200h], ax
        0x89, 0x1E, 0x02, 0x02,            // mov [0202h], bx
        0x89, 0x0E, 0x04, 0x02,            // mov [0204h], cx
        0x89, 0x16, 0x06, 0x02,            // mov [0206h], dx
        0x9C,                              // pushf
        0x8F, 0x06, 0x08, 0x02,            // pop word [0208h]
        0x8C, 0x06, 0x0A, 0x02,            // mov [020Ah], es
        0xB8, 0x00, 0x4C, 0xCD, 0x21,      // mov ax, 4C00h; int 21h
    };
}

// Runs the probe on the machine and returns what the interrupt answered.
inline Answer Call(testpc::Machine& pc, uint8_t n, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    pc.Files().AddFile("\\PROBE.COM", Program(n, ax, bx, cx, dx));
    pc.RunProgram("PROBE.COM");
    uint16_t psp = pc.Program().psp;
    return {pc.ReadWord(psp, 0x200), pc.ReadWord(psp, 0x202), pc.ReadWord(psp, 0x204), pc.ReadWord(psp, 0x206),
            pc.ReadWord(psp, 0x208), pc.ReadWord(psp, 0x20A)};
}

}  // namespace probe
