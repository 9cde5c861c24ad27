#include "sort_strings.h"

int16_t CompareStrings(TextView a, TextView b) {
    uint16_t shorter = a.length < b.length ? a.length : b.length;
    for (uint16_t i = 0; i < shorter; ++i) {
        uint8_t x = uint8_t(a[i]), y = uint8_t(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.length == b.length) return 0;
    return a.length < b.length ? -1 : 1;
}
