/*
 * Hands out one static buffer; every call shares the same bytes.
 */
#include "kit_state.h"

namespace {
uint8_t ownBuffer[kOwnBufferBytes];
}

uint8_t* KitOwnBuffer() { return ownBuffer; }
