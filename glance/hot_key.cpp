/*
 * Picks the hot key by searching the whole command tail for each row's digit, falling back to the
 * default.
 */
#include "hot_key.h"

namespace {
bool Contains(TextView text, char c) {
    for (uint16_t i = 0; i < text.length; ++i)
        if (text[i] == c) return true;
    return false;
}
}  // namespace

const HotKeyChoice& ChooseHotKey(TextView commandTail) {
    for (const HotKeyChoice& choice : kHotKeys)
        if (Contains(commandTail, choice.digit)) return choice;
    return kDefaultHotKey;
}
