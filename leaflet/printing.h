// Sends the lines from the start marker's line to the end marker's line
// to the printer, in document order, then clears both markers. Esc at the
// "printer not ready" message gives the print up and keeps the markers.
#pragma once

void PrintMarkedRange();
