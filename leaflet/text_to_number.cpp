#include "text_to_number.h"

int32_t TextToNumber(TextView text) {
    uint16_t at = 0;
    while (at < text.length && text[at] == ' ') ++at;
    bool negative = false;
    if (at < text.length && text[at] == '-') {
        negative = true;
        ++at;
    }
    uint32_t value = 0;  // unsigned, so that overflow wraps instead of being undefined
    if (at < text.length && text[at] == '&') {
        // "&H1F": the radix letter is skipped unread, and every character
        // after it counts as a digit, whatever it is.
        for (at += 2; at < text.length; ++at) {
            uint8_t digit = uint8_t(text[at] - '0');
            int32_t worth = digit > 9 ? int32_t(digit & 0x1F) - 7 : digit;
            value = value * 16 + uint32_t(worth);
        }
    } else {
        for (; at < text.length && text[at] >= '0' && text[at] <= '9'; ++at)
            value = value * 10 + uint32_t(text[at] - '0');
    }
    return int32_t(negative ? 0u - value : value);
}
