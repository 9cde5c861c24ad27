// Key codes: 0 no key, 1 to 255 a character, minus the scan code of an
// extended key.
#pragma once
#include <stdint.h>

constexpr int16_t kKeyNone = 0;
constexpr int16_t kKeyBackspace = 8;
constexpr int16_t kKeyEnter = 13;
constexpr int16_t kKeyEsc = 27;
constexpr int16_t kKeyF1 = -59;
constexpr int16_t kKeyF2 = -60;
constexpr int16_t kKeyF3 = -61;
constexpr int16_t kKeyF4 = -62;
constexpr int16_t kKeyF5 = -63;
constexpr int16_t kKeyHome = -71;
constexpr int16_t kKeyUp = -72;
constexpr int16_t kKeyPgUp = -73;
constexpr int16_t kKeyLeft = -75;
constexpr int16_t kKeyRight = -77;
constexpr int16_t kKeyEnd = -79;
constexpr int16_t kKeyDown = -80;
constexpr int16_t kKeyPgDn = -81;

// The key code of a BIOS keyboard word (AH scan code, AL character).
constexpr int16_t KeyCodeOf(uint16_t biosKey) {
    uint8_t character = uint8_t(biosKey);
    return character != 0 ? int16_t(character) : int16_t(-(biosKey >> 8));
}
