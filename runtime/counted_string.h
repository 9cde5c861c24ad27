// Counted strings: a 16-bit length and the characters, never terminated.
#pragma once
#include <stdint.h>

// A view of characters owned elsewhere; valid as long as the owner is.
struct TextView {
    const char* text = nullptr;
    uint16_t length = 0;

    constexpr char operator[](uint16_t i) const { return text[i]; }
    constexpr bool Equals(TextView other) const {
        if (length != other.length) return false;
        for (uint16_t i = 0; i < length; ++i)
            if (text[i] != other.text[i]) return false;
        return true;
    }
};

template <uint16_t N>
constexpr TextView Literal(const char (&text)[N]) {
    return TextView{text, uint16_t(N - 1)};
}

// A string variable with room for Capacity characters.
template <uint16_t Capacity>
struct CountedString {
    uint16_t length = 0;
    char text[Capacity] = {};

    static constexpr uint16_t kCapacity = Capacity;

    constexpr TextView View() const { return TextView{text, length}; }
    constexpr void Clear() { length = 0; }
    // Keeps what fits; the rest is cut.
    constexpr void Assign(TextView from) {
        length = from.length < Capacity ? from.length : Capacity;
        if (__builtin_is_constant_evaluated()) {
            for (uint16_t i = 0; i < length; ++i) text[i] = from.text[i];
        } else {
            __builtin_memcpy(text, from.text, length);
        }
    }
    constexpr void Append(TextView from) {
        for (uint16_t i = 0; i < from.length && length < Capacity; ++i)
            text[length++] = from.text[i];
    }
    constexpr void Append(char c) {
        if (length < Capacity) text[length++] = c;
    }
    constexpr void Fill(char c, uint16_t count) {
        length = count < Capacity ? count : Capacity;
        for (uint16_t i = 0; i < length; ++i) text[i] = c;
    }
};
