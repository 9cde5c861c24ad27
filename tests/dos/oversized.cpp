// Deliberately larger than a segment: its link must fail. The array is
// written and read at places known only at run time, so no optimisation of
// the whole program can drop it or fold its reads to zero.
#include <stdint.h>
#include "program.h"
uint8_t tooMuch[70000];
extern "C" int ProgramMain() {
    uint32_t at = uint32_t(CommandTail().length) * 512;
    tooMuch[at] = 1;
    return tooMuch[sizeof tooMuch - 1 - at];
}
