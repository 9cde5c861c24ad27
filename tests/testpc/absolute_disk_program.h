// A COM program that makes one absolute disk call (INT 25h or 26h) and
// records what it found: at 0200h the bytes the call left on the stack, at
// 0204h the flags it returned. DOS leaves the caller's flags word behind.
#pragma once

#include <cstdint>
#include <vector>

inline std::vector<uint8_t> AbsoluteDiskProgram(uint8_t vector) {
    return {
        0x89, 0xE6,                    // mov si,sp
        0xB0, 0x02, 0xB9, 0x01, 0x00,  // mov al,2; mov cx,1
        0xBA, 0x00, 0x00,              // mov dx,0
        0xBB, 0x00, 0x03,              // mov bx,0300h
        0xF9,                          // stc: the call must clear it
        0xCD, vector,                  // int 25h / 26h
        0x9C,                          // pushf
        0x8F, 0x06, 0x04, 0x02,        // pop [0204h]: the flags it returned
        0x89, 0xE7,                    // mov di,sp
        0x9D,                          // popf: the word it left
        0x29, 0xFE,                    // sub si,di
        0x89, 0x36, 0x00, 0x02,        // mov [0200h],si
        0xB8, 0x00, 0x4C, 0xCD, 0x21,  // mov ax,4C00h; int 21h
    };
}
