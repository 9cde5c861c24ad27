// The printer: a readiness probe through the BIOS and lines through PRN.
#pragma once
#include <stdint.h>
#include "counted_string.h"

// -1 when printer (1 = LPT1) takes a space and a backspace and reports
// ready both times, else 0.
int16_t TestPrinter(int16_t printer);
// The text and CR LF to the DOS printer device; failures are not told.
void PrintLine(TextView text);
