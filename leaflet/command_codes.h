// Command codes: the key codes of the commands' keys (a character code, or
// minus the scan code of an extended key); mouse actions map onto them.
#pragma once
#include <stdint.h>
#include "key_codes.h"

namespace command {
inline constexpr int16_t kNone = kKeyNone;
inline constexpr int16_t kEsc = kKeyEsc;
inline constexpr int16_t kHelp = kKeyF1;
inline constexpr int16_t kPrint = kKeyF2;
inline constexpr int16_t kStartMark = kKeyF3;
inline constexpr int16_t kEndMark = kKeyF4;
inline constexpr int16_t kGoTo = kKeyF5;
inline constexpr int16_t kHome = kKeyHome;
inline constexpr int16_t kUp = kKeyUp;
inline constexpr int16_t kPageUp = kKeyPgUp;
inline constexpr int16_t kLeft = kKeyLeft;
inline constexpr int16_t kRight = kKeyRight;
inline constexpr int16_t kEnd = kKeyEnd;
inline constexpr int16_t kDown = kKeyDown;
inline constexpr int16_t kPageDown = kKeyPgDn;
}  // namespace command
