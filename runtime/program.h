// What DOS hands a program: its PSP, command tail and (DOS 3+) its own path.
#pragma once
#include <stdint.h>
#include "counted_string.h"
#include "interrupt_call.h"

extern "C" uint16_t RuntimePspSegment;

inline uint16_t ProgramPsp() { return RuntimePspSegment; }

// The command tail as DOS put it in the PSP (without the final CR).
TextView CommandTail();
// The same into a buffer of the caller's (128 bytes), for a program that
// reads its tail only once and keeps no room for it.
TextView CommandTailInto(char* buffer);

// The program's own path, zero-terminated, as DOS 3 and later put it behind
// the environment; empty on DOS 2 or when the environment has none.
TextView OwnPath();


// Writes text to a DOS handle (1 = standard output).
void WriteHandle(uint16_t handle, TextView text);
