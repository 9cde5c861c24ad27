// Output of the toolkit's DOS test programs: "name=value" words on standard
// output, read back by the tests on the host.
#pragma once
#include <stdint.h>
#include "counted_string.h"

void Say(TextView text);
void SayLine();
// " name=123" in decimal, or in hexadecimal (no prefix) for SayHex.
void SayNumber(TextView name, int32_t value);
void SayHex(TextView name, uint32_t value);
// " name=[text]" with the bytes as they are.
void SayText(TextView name, TextView text);

// The words of the command tail, one at a time; empty when none is left.
TextView NextWord(TextView& tail);
// A decimal number with an optional minus sign; 0 for anything else.
int32_t NumberOf(TextView word);
