/*
 * Narrows a view by moving its start past leading blanks and shortening its length; a text of
 * blanks alone ends with length 0.
 */
#include "trim.h"

namespace {
constexpr bool IsBlank(char c) { return c == ' ' || c == '\0'; }
}

TextView TrimTrailing(TextView text) {
    uint16_t length = text.length;
    while (length > 0 && IsBlank(text.text[length - 1])) --length;
    return TextView{text.text, length};
}

TextView TrimBlanks(TextView text) {
    uint16_t first = 0;
    while (first < text.length && IsBlank(text.text[first])) ++first;
    return TrimTrailing(TextView{text.text + first, uint16_t(text.length - first)});
}
