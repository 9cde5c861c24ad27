/*
 * Finds an instruction's length by adding up its parts from the front: prefixes, opcode, ModR/M
 * with its displacement, then immediate. Prefixes are read first because they set the operand and
 * address sizes that later parts depend on. No state is kept between calls.
 */
#include "insn_length.h"

namespace testpc {
namespace {

// Counts the ModR/M byte itself, any SIB byte and the displacement. With 16-bit addressing, mod 0
// and rm 6 is a bare 16-bit address: 1 + 2 = 3.
int ModrmLength(const uint8_t* p, bool addr32) {
    uint8_t modrm = p[0];
    int mod = modrm >> 6, rm = modrm & 7;
    if (mod == 3) return 1;
    if (!addr32) {
        if (mod == 0) return rm == 6 ? 3 : 1;
        return mod == 1 ? 2 : 3;
    }
    int n = 1;
    if (rm == 4) {
        ++n;
        // SIB base 5 under mod 0 means a 32-bit displacement replaces the base register: 2 + 4 =
        // 6.
        if (mod == 0 && (p[1] & 7) == 5) return n + 4;
    }
    if (mod == 0) return rm == 5 ? n + 4 : n;
    return mod == 1 ? n + 1 : n + 4;
}

bool OneByteHasModrm(uint8_t op) {
    // Each arithmetic row of eight has four ModR/M forms, then two accumulator immediates.
    if (op < 0x40) return (op & 7) < 4;
    switch (op) {
        case 0x62: case 0x63: case 0x69: case 0x6B: case 0xC0: case 0xC1: case 0xC4: case 0xC5:
        case 0xC6: case 0xC7: case 0xD0: case 0xD1: case 0xD2: case 0xD3: case 0xF6: case 0xF7:
        case 0xFE: case 0xFF:
            return true;
        default:
            return (op >= 0x80 && op <= 0x8F) || (op >= 0xD8 && op <= 0xDF);
    }
}

// Immediate bytes after opcode and modrm; v = operand size (2 or 4), a = address size.
int OneByteImmediate(uint8_t op, uint8_t modrm, int v, int a) {
    if (op < 0x40 && (op & 7) == 4) return 1;
    if (op < 0x40 && (op & 7) == 5) return v;
    if (op >= 0x70 && op <= 0x7F) return 1;
    if (op >= 0xB0 && op <= 0xB7) return 1;
    if (op >= 0xB8 && op <= 0xBF) return v;
    if (op >= 0xE0 && op <= 0xE7) return 1;
    // These moves hold a bare memory offset, so the address size counts, not the operand size.
    if (op >= 0xA0 && op <= 0xA3) return a;
    switch (op) {
        case 0x68: case 0x69: case 0x81: case 0xA9: case 0xC7: case 0xE8: case 0xE9: return v;
        case 0x6A: case 0x6B: case 0x80: case 0x82: case 0x83: case 0xA8: case 0xC0: case 0xC1:
        case 0xC6: case 0xCD: case 0xD4: case 0xD5: case 0xEB: return 1;
        case 0xC2: case 0xCA: return 2;
        case 0xC8: return 3;
        // A far pointer: an offset of v bytes and a 2-byte segment.
        case 0x9A: case 0xEA: return 2 + v;
        // In this group only TEST (reg field 0 or 1) carries an immediate.
        case 0xF6: return ((modrm >> 3) & 7) < 2 ? 1 : 0;
        case 0xF7: return ((modrm >> 3) & 7) < 2 ? v : 0;
        default: return 0;
    }
}

}  // namespace

int InstructionLength(const uint8_t* p) {
    int i = 0;
    bool op32 = false, addr32 = false;
    for (; i < 14; ++i) {
        uint8_t b = p[i];
        if (b == 0x66) op32 = true;
        else if (b == 0x67) addr32 = true;
        else if (!(b == 0x26 || b == 0x2E || b == 0x36 || b == 0x3E || b == 0x64 || b == 0x65 || b == 0xF0 ||
                   b == 0xF2 || b == 0xF3)) break;
    }
    // Real-mode defaults are 16-bit, so 66 B8 takes a 4-byte immediate: 1 + 1 + 4 = 6.
    int v = op32 ? 4 : 2, a = addr32 ? 4 : 2;
    uint8_t op = p[i++];
    if (op != 0x0F) {
        if (!OneByteHasModrm(op)) return i + OneByteImmediate(op, 0, v, a);
        uint8_t modrm = p[i];
        return i + ModrmLength(p + i, addr32) + OneByteImmediate(op, modrm, v, a);
    }
    uint8_t op2 = p[i++];
    // Near conditional jumps: a displacement of operand size, no ModR/M.
    if (op2 >= 0x80 && op2 <= 0x8F) return i + v;
    if ((op2 >= 0xC8 && op2 <= 0xCF) || op2 == 0xA0 || op2 == 0xA1 || op2 == 0xA8 || op2 == 0xA9 ||
        op2 == 0x06 || op2 == 0x31 || op2 == 0xA2 || op2 == 0x08 || op2 == 0x09 || op2 == 0x0B)
        return i;
    // Double shifts by a constant and the bit-test group end in one immediate byte.
    int imm = (op2 == 0xA4 || op2 == 0xAC || op2 == 0xBA) ? 1 : 0;
    return i + ModrmLength(p + i, addr32) + imm;
}

}  // namespace testpc
