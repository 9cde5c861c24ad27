// Lengths of real-mode x86 instructions (8086 to 386 with operand and address
// size prefixes), so that a translation block can be counted in instructions.
#pragma once

#include <cstdint>

namespace testpc {

// Length of the instruction at p (at most 15 bytes are looked at).
int InstructionLength(const uint8_t* p);

}  // namespace testpc
