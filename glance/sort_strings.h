// In-place quicksort of counted strings, by unsigned bytes, shorter first
// when one is a prefix of the other.
#pragma once
#include <stdint.h>
#include "counted_string.h"

// Negative when a sorts before b, 0 when equal, positive after.
int16_t CompareStrings(TextView a, TextView b);

namespace sort_detail {
struct Range {
    int16_t lo, hi;
};
// Deferring the larger part keeps the pending ranges below log2(count).
inline constexpr int kStackDepth = 20;

template <typename Entry>
bool Before(const Entry& a, const Entry& b, int16_t direction) {
    // Descending is ascending with the two swapped.
    const Entry* first = &a;
    const Entry* second = &b;
    if (direction != 0) first = &b, second = &a;
    return CompareStrings(first->View(), second->View()) < 0;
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
// count of 0 or less does nothing.
template <typename Entry>
void SortStrings(Entry* first, int16_t count, int16_t direction) {
    using namespace sort_detail;
    if (count <= 0) return;
    Range pending[kStackDepth];
    uint16_t depth = 0;
    Range range{0, int16_t(count - 1)};
    for (;;) {
        int16_t lo = range.lo, hi = range.hi;
        // Both ends are never negative: an unsigned halving needs no division.
        int16_t pivot = int16_t(uint16_t(lo + hi) / 2);
        int16_t i = lo, j = hi;
        while (i <= j) {
            while (Before(first[i], first[pivot], direction)) ++i;
            while (Before(first[pivot], first[j], direction)) --j;
            if (i < j) {
                Exchange(first[i], first[j]);
                if (pivot == i) pivot = j;
                else if (pivot == j) pivot = i;
            }
            if (i <= j) {
                ++i;
                --j;
            }
        }
        bool left = lo < j, right = i < hi;
        if (left && right) {
            Range smaller{lo, j}, larger{i, hi};
            if (int16_t(j - lo) > int16_t(hi - i)) {
                smaller = {i, hi};
                larger = {lo, j};
            }
            pending[depth++] = larger;
            range = smaller;
        } else if (left) {
            range = {lo, j};
        } else if (right) {
            range = {i, hi};
        } else if (depth > 0) {
            range = pending[--depth];
        } else {
            return;
        }
    }
}
