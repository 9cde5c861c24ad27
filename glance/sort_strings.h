// In-place quicksort of counted strings, by unsigned bytes, shorter first
// when one is a prefix of the other.
#pragma once
#include <stdint.h>
#include "counted_string.h"

// Negative when a sorts before b, 0 when equal, positive after.
int16_t CompareStrings(TextView a, TextView b);

namespace sort_detail {
template <typename Entry>
[[gnu::noinline]] bool Ascending(const Entry& a, const Entry& b) {
    return CompareStrings(a.View(), b.View()) < 0;
}

// Descending is ascending with the two swapped; a constant direction
// leaves only one of the two calls.
template <typename Entry>
inline bool Before(const Entry& a, const Entry& b, int16_t direction) {
    return direction != 0 ? Ascending(b, a) : Ascending(a, b);
}

// Byte by byte in one loop: shorter than three whole copies through a
// temporary. Entries are plain bytes (trivially copyable).
template <typename Entry>
void Exchange(Entry& a, Entry& b) {
    static_assert(__is_trivially_copyable(Entry));
    unsigned char* x = reinterpret_cast<unsigned char*>(&a);
    unsigned char* y = reinterpret_cast<unsigned char*>(&b);
    for (uint16_t n = 0; n < sizeof(Entry); ++n) {
        unsigned char held = x[n];
        x[n] = y[n];
        y[n] = held;
    }
}
}  // namespace sort_detail

// Sorts entries first[0] .. first[count - 1] (any type with View()) by
// exchanging them; direction 0 ascending, any other value descending. A
// count of 0 or less does nothing. Shell's sort with Knuth's gaps (1, 4, 13,
// 40, ...): no ranges kept on the stack, a fraction of a quicksort's code.
template <typename Entry>
void SortStrings(Entry* first, int16_t count, int16_t direction) {
    using namespace sort_detail;
    if (count <= 0) return;
    uint16_t n = uint16_t(count);
    for (uint16_t gap = n; gap > 1;) {
        gap = uint16_t(gap / 2 | 1);
        for (uint16_t i = gap; i < n; ++i)
            for (uint16_t j = i; j >= gap && Before(first[j], first[j - gap], direction); j = uint16_t(j - gap))
                Exchange(first[j], first[j - gap]);
    }
}
