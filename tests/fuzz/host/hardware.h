// The fuzzer's stand-in for runtime/hardware.h. The kit's video writers and
// bank switches, compiled for the host against it, reach a guarded model of
// video memory and of the adapter registers they program (host_adapter.h)
// instead of the hardware; the program's own segment is an arena whose
// offsets are those of the work area the decoder hands out.
#pragma once
#include <stdint.h>
#include "registers.h"

extern "C" void CallInterrupt(uint8_t number, Registers& regs);

namespace hostadapter {
constexpr uint16_t kDataSegment = 0x1000;
uint8_t Peek(uint16_t segment, uint16_t offset);
void Poke(uint16_t segment, uint16_t offset, uint8_t value);
void Copy(uint16_t toSegment, uint16_t toOffset, uint16_t fromSegment, uint16_t fromOffset, uint32_t bytes);
uint8_t In(uint16_t port);
void Out(uint16_t port, uint8_t value);
}  // namespace hostadapter

inline uint8_t PeekByte(uint16_t segment, uint16_t offset) { return hostadapter::Peek(segment, offset); }
inline uint16_t PeekWord(uint16_t segment, uint16_t offset) {
    return uint16_t(PeekByte(segment, offset) | PeekByte(segment, uint16_t(offset + 1)) << 8);
}
inline void PokeByte(uint16_t segment, uint16_t offset, uint8_t value) { hostadapter::Poke(segment, offset, value); }
inline void PokeWord(uint16_t segment, uint16_t offset, uint16_t value) {
    PokeByte(segment, offset, uint8_t(value));
    PokeByte(segment, uint16_t(offset + 1), uint8_t(value >> 8));
}
inline uint16_t DataSegment() { return hostadapter::kDataSegment; }
inline void FarCopy(uint16_t toSegment, uint16_t toOffset, uint16_t fromSegment, uint16_t fromOffset, uint16_t count) {
    hostadapter::Copy(toSegment, toOffset, fromSegment, fromOffset, count);
}
inline void FarCopyWords(uint16_t toSegment, uint16_t toOffset, uint16_t fromSegment, uint16_t fromOffset,
                         uint16_t words) {
    hostadapter::Copy(toSegment, toOffset, fromSegment, fromOffset, uint32_t(words) * 2);
}
inline void FarCopyDwords(uint16_t toSegment, uint16_t toOffset, uint16_t fromSegment, uint16_t fromOffset,
                          uint16_t dwords) {
    hostadapter::Copy(toSegment, toOffset, fromSegment, fromOffset, uint32_t(dwords) * 4);
}
inline void FarFillWords(uint16_t segment, uint16_t offset, uint16_t value, uint16_t words) {
    for (uint16_t i = 0; i < words; ++i) PokeWord(segment, uint16_t(offset + 2 * i), value);
}
inline uint8_t InByte(uint16_t port) { return hostadapter::In(port); }
inline uint16_t InWord(uint16_t port) { return uint16_t(InByte(port) | InByte(uint16_t(port + 1)) << 8); }
inline void OutByte(uint16_t port, uint8_t value) { hostadapter::Out(port, value); }
// One word to a port is its low byte there and its high byte at the next.
inline void OutWord(uint16_t port, uint16_t value) {
    OutByte(port, uint8_t(value));
    OutByte(uint16_t(port + 1), uint8_t(value >> 8));
}
inline void DisableInterrupts() {}
inline void EnableInterrupts() {}

struct FarAddress {
    uint16_t offset;
    uint16_t segment;
};
static_assert(sizeof(FarAddress) == 4);

inline FarAddress ReadVector(uint8_t number) {
    return {PeekWord(0, uint16_t(number * 4)), PeekWord(0, uint16_t(number * 4 + 2))};
}
