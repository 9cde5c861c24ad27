// Code page 437, the PC's character set, to Unicode.
#pragma once

#include <cstdint>
#include <string>

namespace testpc {

// The Unicode code point of a CP437 character (0 shows as a blank, U+0020).
char32_t Cp437ToUnicode(uint8_t ch);
std::string Cp437ToUtf8(const std::string& text);

}  // namespace testpc
