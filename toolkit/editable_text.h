// Characters a callee may change in place; the length stays fixed.
#pragma once
#include <stdint.h>
#include "counted_string.h"

struct EditableText {
    char* text = nullptr;
    uint16_t length = 0;

    constexpr TextView View() const { return TextView{text, length}; }
};

// The current characters of a string variable, to be edited in place.
template <uint16_t Capacity>
constexpr EditableText Editable(CountedString<Capacity>& string) {
    return EditableText{string.text, string.length};
}
