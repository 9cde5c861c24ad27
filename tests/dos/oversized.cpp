// Deliberately larger than a segment: its link must fail.
#include <stdint.h>
uint8_t tooMuch[70000];
extern "C" int ProgramMain() { return tooMuch[100]; }
