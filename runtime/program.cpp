#include "program.h"
#include "hardware.h"

uint16_t RuntimePspSegment;  // set by the start-up before anything runs

namespace {
constexpr uint16_t kPspEnvironment = 0x2C;
constexpr uint16_t kPspTailLength = 0x80;
constexpr uint16_t kPspTail = 0x81;
constexpr uint16_t kEnvironmentLimit = 0x8000;  // DOS caps it at 32 KiB

char tailCopy[128];
char pathCopy[128];  // keeps the NUL, so it can go straight to DOS
}  // namespace

TextView CommandTailInto(char* buffer) {
    uint16_t length = PeekByte(ProgramPsp(), kPspTailLength);
    if (length > 127) length = 127;
    for (uint16_t i = 0; i < length; ++i) buffer[i] = char(PeekByte(ProgramPsp(), uint16_t(kPspTail + i)));
    return TextView{buffer, length};
}

TextView CommandTail() { return CommandTailInto(tailCopy); }

TextView OwnPath() {
    if (CallDos(0x3000).al() < 3) return TextView{pathCopy, 0};
    uint16_t environment = PeekWord(ProgramPsp(), kPspEnvironment);
    if (environment == 0) return TextView{pathCopy, 0};
    // Variables end with an empty one; a count word and the path follow.
    uint16_t at = 1;
    if (PeekByte(environment, 0) != 0) {
        at = 0;
        while (at < kEnvironmentLimit && PeekWord(environment, at) != 0) ++at;
        if (at >= kEnvironmentLimit) return TextView{pathCopy, 0};
        at += 2;
    }
    if (PeekWord(environment, at) == 0) return TextView{pathCopy, 0};
    at += 2;
    uint16_t length = 0;
    while (length < sizeof pathCopy - 1) {
        char c = char(PeekByte(environment, uint16_t(at + length)));
        if (c == 0) break;
        pathCopy[length++] = c;
    }
    pathCopy[length] = 0;
    return TextView{pathCopy, length};
}

// A named image rather than CallDos's discarded result: GCC gives an unnamed
// 20-byte temporary 16-byte alignment, which costs every function that
// writes text a stack realignment.
void WriteHandle(uint16_t handle, TextView text) {
    Registers regs = RegistersFor(0x4000, handle, text.length, NearOffset(text.text));
    CallInterrupt(0x21, regs);
}
