// Key names to keyboard scan codes (set 1, as the 8042 delivers them on port 60h).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace testpc {

// One key with optional modifiers: "Alt+V", "Ctrl+Shift+V", "PgDn", "F5", "Esc",
// "Enter", "Space", "Tab", "Backspace", "Up", "Down", "Left", "Right", "Home",
// "End", "PgUp", "Ins", "Del", "F1".."F12", "A".."Z", "0".."9", a single
// punctuation character, "Shift"/"LShift"/"RShift"/"Ctrl"/"Alt" alone,
// "CapsLock", "NumLock", "ScrollLock". Case of names does not matter.
// Returns make codes for the modifiers, the key's make and break code, then the
// modifiers' break codes. Throws std::invalid_argument for an unknown name.
std::vector<uint8_t> ScanCodesForKey(std::string_view name);

// The make code of a single key name without modifiers ("V" -> 2Fh, "PgDn" -> 51h).
uint8_t MakeCode(std::string_view name);

// Make and break codes that type the text (printable ASCII, '\r' or '\n' as Enter,
// '\t' as Tab, '\b' as Backspace), with Shift around upper case and shifted symbols.
std::vector<uint8_t> ScanCodesForText(std::string_view text);

// A comma-separated list of key names ("Alt+V,Down,Enter") as one sequence.
std::vector<uint8_t> ScanCodesForKeyList(std::string_view list);

}  // namespace testpc
