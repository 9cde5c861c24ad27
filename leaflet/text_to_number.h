// The one number rule of the command line and the go-to dialog.
#pragma once
#include <stdint.h>
#include "counted_string.h"

// Decimal with an optional "-", or "&" plus one skipped character and
// base-16 digits; wraps modulo 2^32. No digits give 0.
int32_t TextToNumber(TextView text);
