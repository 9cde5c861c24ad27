// A scrolling list with a highlight bar, drawn straight into video memory
// and driven by the BIOS keyboard.
#pragma once
#include <stdint.h>
#include "counted_string.h"

using ListEntry = CountedString<12>;

// Shows entries first[0] (entry 1) onwards in at most visibleRows lines
// from row, column. countKey holds the count on entry and the key code that
// ended the list on return; selection (0 taken as 1) comes back as the
// entry highlighted then. Count and visibleRows must be at least 1.
// DetectAdapter must have run (its VideoSegment places the list).
void PickList(const ListEntry* first, const int16_t& visibleRows, int16_t& countKey,
              int16_t& selection, const int16_t& normalAttribute,
              const int16_t& highlightAttribute, const int16_t& row, const int16_t& column);

// Waits for a key through the BIOS; its word (scan code high, character low).
uint16_t WaitForKey();
