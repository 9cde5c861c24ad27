/*
 * Compares strings byte by byte over their common length and lets the lengths decide only when
 * those bytes match.
 */
#include "sort_strings.h"

int16_t CompareStrings(TextView a, TextView b) {
    uint16_t shorter = a.length < b.length ? a.length : b.length;
    const char* x = a.text;
    const char* y = b.text;
    for (const char* end = x + shorter; x != end; ++x, ++y)
        if (*x != *y) return uint8_t(*x) < uint8_t(*y) ? -1 : 1;
    if (a.length == b.length) return 0;
    return a.length < b.length ? -1 : 1;
}
