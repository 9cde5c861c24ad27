/*
 * Writes each report value piece by piece to handle 1, through SayName and SayDigits, and cuts the
 * command tail into words that are views into it, not copies.
 */
#include "report.h"
#include "program.h"

void Say(TextView text) { WriteHandle(1, text); }
void SayLine() { Say(Literal("\r\n")); }

namespace {
void SayName(TextView name) {
    Say(Literal(" "));
    Say(name);
    Say(Literal("="));
}

void SayDigits(uint32_t value, uint32_t base) {
    // Digits arrive lowest first, so the array fills from its end. Ten places hold the largest
    // decimal value, 4294967295, and zero still gets one digit.
    char digits[12];
    uint16_t at = sizeof digits;
    do {
        digits[--at] = "0123456789ABCDEF"[value % base];
        value /= base;
    } while (value);
    Say(TextView{digits + at, uint16_t(sizeof digits - at)});
}
}  // namespace

void SayNumber(TextView name, int32_t value) {
    SayName(name);
    if (value < 0) {
        Say(Literal("-"));
        SayDigits(uint32_t(-value), 10);
    } else {
        SayDigits(uint32_t(value), 10);
    }
}

void SayHex(TextView name, uint32_t value) {
    SayName(name);
    SayDigits(value, 16);
}

void SayText(TextView name, TextView text) {
    SayName(name);
    Say(Literal("["));
    Say(text);
    Say(Literal("]"));
}

TextView NextWord(TextView& tail) {
    uint16_t at = 0;
    while (at < tail.length && tail[at] == ' ') ++at;
    uint16_t end = at;
    while (end < tail.length && tail[end] != ' ') ++end;
    TextView word{tail.text + at, uint16_t(end - at)};
    // The blank that ended the word stays in the tail: " 5 10" leaves " 10".
    tail = TextView{tail.text + end, uint16_t(tail.length - end)};
    return word;
}

int32_t NumberOf(TextView word) {
    bool negative = word.length > 0 && word[0] == '-';
    int32_t value = 0;
    // A minus sign makes the start index 1; a lone "-" gives 0.
    for (uint16_t i = negative; i < word.length; ++i) {
        if (word[i] < '0' || word[i] > '9') return 0;
        value = value * 10 + (word[i] - '0');
    }
    return negative ? -value : value;
}
