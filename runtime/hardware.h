// The one way to the hardware: interrupts, far memory and ports.
// FS carries far segments; DS = ES = SS stays the program's own segment.
// Far offsets go through 16-bit addressing (BX, SI or DI; SI, DI and CX for
// the string instructions), which needs neither a zero-extended 32-bit
// register nor an address-size prefix.
#pragma once
#include <stdint.h>
#include "registers.h"

extern "C" void CallInterrupt(uint8_t number, Registers& regs);

// GCC loads a 16-bit constant into a register as 32 bits (66h and a 4-byte
// immediate, 6 bytes where 3 do); a port, segment or offset known at compile
// time is loaded here in 16. Not volatile: equal loads are shared and moved
// out of loops as the compiler's own would be.
[[gnu::always_inline]] inline uint16_t Load16(uint16_t value) {
    if (!__builtin_constant_p(value)) return value;
    uint16_t loaded;
    asm("movw %1, %0" : "=r"(loaded) : "i"(value));
    return loaded;
}

[[gnu::always_inline]] inline uint8_t PeekByte(uint16_t segment, uint16_t offset) {
    uint8_t value;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%w2), %0"
                 : "=q,q,q"(value) : "r,r,r"(Load16(segment)), "b,S,D"(Load16(offset)) : "memory");
    return value;
}

[[gnu::always_inline]] inline uint16_t PeekWord(uint16_t segment, uint16_t offset) {
    uint16_t value;
    asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%w2), %0"
                 : "=r,r,r"(value) : "r,r,r"(Load16(segment)), "b,S,D"(Load16(offset)) : "memory");
    return value;
}

[[gnu::always_inline]] inline void PokeByte(uint16_t segment, uint16_t offset, uint8_t value) {
    asm volatile("movw %w0, %%fs\n\tmovb %2, %%fs:(%w1)"
                 : : "r,r,r"(Load16(segment)), "b,S,D"(Load16(offset)), "q,q,q"(value) : "memory");
}

[[gnu::always_inline]] inline void PokeWord(uint16_t segment, uint16_t offset, uint16_t value) {
    asm volatile("movw %w0, %%fs\n\tmovw %2, %%fs:(%w1)"
                 : : "r,r,r"(Load16(segment)), "b,S,D"(Load16(offset)), "r,r,r"(Load16(value)) : "memory");
}

// The program's own segment, for far copies to and from near buffers.
inline uint16_t DataSegment() {
    uint16_t segment;
    asm volatile("movw %%ds, %0" : "=r"(segment));
    return segment;
}

// Copies count bytes between any two segments; the ranges must not overlap.
[[gnu::always_inline]] inline void FarCopy(uint16_t toSegment, uint16_t toOffset,
                    uint16_t fromSegment, uint16_t fromOffset, uint16_t count) {
    uint16_t di = Load16(toOffset), si = Load16(fromOffset), cx = Load16(count);
    asm volatile("pushw %%ds\n\tpushw %%es\n\t"
                 "movw %w3, %%es\n\tmovw %w4, %%ds\n\t"
                 "rep movsb\n\t"
                 "popw %%es\n\tpopw %%ds"
                 : "+D"(di), "+S"(si), "+c"(cx)
                 : "r"(Load16(toSegment)), "r"(Load16(fromSegment)) : "memory");
}

// Word copy, for text screens: each cell is written whole.
[[gnu::always_inline]] inline void FarCopyWords(uint16_t toSegment, uint16_t toOffset,
                         uint16_t fromSegment, uint16_t fromOffset, uint16_t words) {
    uint16_t di = Load16(toOffset), si = Load16(fromOffset), cx = Load16(words);
    asm volatile("pushw %%ds\n\tpushw %%es\n\t"
                 "movw %w3, %%es\n\tmovw %w4, %%ds\n\t"
                 "rep movsw\n\t"
                 "popw %%es\n\tpopw %%ds"
                 : "+D"(di), "+S"(si), "+c"(cx)
                 : "r"(Load16(toSegment)), "r"(Load16(fromSegment)) : "memory");
}

// Double-word copy, for pictures: a quarter of the moves.
[[gnu::always_inline]] inline void FarCopyDwords(uint16_t toSegment, uint16_t toOffset,
                          uint16_t fromSegment, uint16_t fromOffset, uint16_t dwords) {
    uint32_t di = toOffset, si = fromOffset, cx = dwords;
    asm volatile("pushw %%ds\n\tpushw %%es\n\t"
                 "movw %w3, %%es\n\tmovw %w4, %%ds\n\t"
                 "rep movsl\n\t"
                 "popw %%es\n\tpopw %%ds"
                 : "+D"(di), "+S"(si), "+c"(cx)
                 : "r"(Load16(toSegment)), "r"(Load16(fromSegment)) : "memory");
}

[[gnu::always_inline]] inline void FarFillWords(uint16_t segment, uint16_t offset, uint16_t value, uint16_t words) {
    uint16_t di = Load16(offset), cx = Load16(words);
    asm volatile("pushw %%es\n\tmovw %w2, %%es\n\trep stosw\n\tpopw %%es"
                 : "+D"(di), "+c"(cx) : "r"(Load16(segment)), "a"(Load16(value)) : "memory");
}

// Ports below 100h stay immediates of the instruction.
[[gnu::always_inline]] inline uint16_t PortIn16(uint16_t port) {
    return __builtin_constant_p(port) && port < 0x100 ? port : Load16(port);
}

[[gnu::always_inline]] inline uint8_t InByte(uint16_t port) {
    uint8_t value;
    asm volatile("inb %w1, %0" : "=a"(value) : "Nd"(PortIn16(port)));
    return value;
}

[[gnu::always_inline]] inline uint16_t InWord(uint16_t port) {
    uint16_t value;
    asm volatile("inw %w1, %0" : "=a"(value) : "Nd"(PortIn16(port)));
    return value;
}

[[gnu::always_inline]] inline void OutByte(uint16_t port, uint8_t value) {
    asm volatile("outb %0, %w1" : : "a"(value), "Nd"(PortIn16(port)));
}

[[gnu::always_inline]] inline void OutWord(uint16_t port, uint16_t value) {
    asm volatile("outw %0, %w1" : : "a"(value), "Nd"(PortIn16(port)));
}

inline void DisableInterrupts() { asm volatile("cli" ::: "memory"); }
inline void EnableInterrupts() { asm volatile("sti" ::: "memory"); }

// Far pointer as the interrupt vector table and DOS hold them.
struct FarAddress {
    uint16_t offset;
    uint16_t segment;
};
static_assert(sizeof(FarAddress) == 4);

inline FarAddress ReadVector(uint8_t number) {
    return {PeekWord(0, uint16_t(number * 4)), PeekWord(0, uint16_t(number * 4 + 2))};
}
