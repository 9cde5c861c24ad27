// The decoder's reads, in a file of their own so that a test program can
// count them by bringing its own.
#include "interrupt_call.h"
#include "kit_state.h"
#include "pcx_decoder.h"

__attribute__((noinline)) int16_t ReadSource(int16_t handle, uint8_t* to, uint16_t count) {
    return int16_t(KitDosCall(0x3F00, uint16_t(handle), count, NearOffset(to)));
}
