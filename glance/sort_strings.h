// In-place quicksort of counted strings, by unsigned bytes, shorter first
// when one is a prefix of the other.
#pragma once
#include <stdint.h>
#include "counted_string.h"

// Negative when a sorts before b, 0 when equal, positive after.
int16_t CompareStrings(TextView a, TextView b);

// Sorts entries first[0] .. first[count - 1]; direction 0 ascending, any
// other value descending. A count of 0 or less does nothing.
template <typename Entry>
void SortStrings(Entry* first, int16_t count, int16_t direction);
