// Sends the lines from the start marker's line to the end marker's line
// to the printer, in document order, then clears both markers.
#pragma once

void PrintMarkedRange();
