/*
 * Turns key names, comma-separated key lists and plain text into the byte stream a PC keyboard
 * sends: a make code on press, the same code with bit 7 set on release. ScanCodesForKeyList cuts a
 * list into items for ScanCodesForKey, which peels off modifiers and resolves what is left through
 * CharKey or MakeCode. ScanCodesForText asks CharKey for each character directly. No state is kept
 * between calls, so every sequence releases what it presses, and a name or character without a key
 * ends in std::invalid_argument.
 */
#include "testpc/keys.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

namespace testpc {
namespace {

struct NamedKey {
    const char* name;
    uint8_t make;
};

// MakeCode compares upper-cased input with these, so a new name must be in upper case. Synonyms
// share a code, as SCROLLLOCK and BREAK do.
constexpr NamedKey kNamedKeys[] = {
    {"ESC", 0x01}, {"ESCAPE", 0x01}, {"BACKSPACE", 0x0E}, {"BKSP", 0x0E}, {"TAB", 0x0F},
    {"ENTER", 0x1C}, {"RETURN", 0x1C}, {"CTRL", 0x1D}, {"LSHIFT", 0x2A}, {"SHIFT", 0x2A},
    {"RSHIFT", 0x36}, {"ALT", 0x38}, {"SPACE", 0x39}, {"CAPSLOCK", 0x3A}, {"F1", 0x3B},
    {"F2", 0x3C}, {"F3", 0x3D}, {"F4", 0x3E}, {"F5", 0x3F}, {"F6", 0x40}, {"F7", 0x41},
    {"F8", 0x42}, {"F9", 0x43}, {"F10", 0x44}, {"NUMLOCK", 0x45}, {"SCROLLLOCK", 0x46},
    {"HOME", 0x47}, {"UP", 0x48}, {"PGUP", 0x49}, {"PAGEUP", 0x49}, {"GREY-", 0x4A},
    {"LEFT", 0x4B}, {"CENTER", 0x4C}, {"RIGHT", 0x4D}, {"GREY+", 0x4E}, {"END", 0x4F},
    {"DOWN", 0x50}, {"PGDN", 0x51}, {"PAGEDOWN", 0x51}, {"INS", 0x52}, {"INSERT", 0x52},
    {"DEL", 0x53}, {"DELETE", 0x53}, {"F11", 0x57}, {"F12", 0x58}, {"BREAK", 0x46},
};

// Unshifted and shifted characters of the main keys, indexed by make code.
constexpr char kPlain[0x3A] = {
    0,   27,  '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '-', '=', 8,   9,
    'q', 'w', 'e', 'r', 't', 'y', 'u', 'i', 'o', 'p', '[', ']', 13,  0,   'a', 's',
    'd', 'f', 'g', 'h', 'j', 'k', 'l', ';', '\'', '`', 0,  '\\', 'z', 'x', 'c', 'v',
    'b', 'n', 'm', ',', '.', '/', 0,   '*', 0,   ' ',
};
// Must stay aligned with kPlain: index 3 is '2' there and '@' here. A 0 marks a key that types no
// character.
constexpr char kShifted[0x3A] = {
    0,   27,  '!', '@', '#', '$', '%', '^', '&', '*', '(', ')', '_', '+', 8,   9,
    'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', '{', '}', 13,  0,   'A', 'S',
    'D', 'F', 'G', 'H', 'J', 'K', 'L', ':', '"', '~', 0,   '|', 'Z', 'X', 'C', 'V',
    'B', 'N', 'M', '<', '>', '?', 0,   '*', 0,   ' ',
};

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Make code and whether Shift is needed for a typed character.
bool CharKey(char ch, uint8_t& make, bool& shift) {
    if (ch == '\n') ch = 13;
    for (uint8_t i = 0; i < sizeof kPlain; ++i) {
        // The test for 0 keeps a NUL character from matching an empty slot. The lowest make code
        // wins, so '*' is found as Shift+8 (0x09) before the unshifted '*' at 0x37.
        if (kPlain[i] && kPlain[i] == ch) {
            make = i;
            shift = false;
            return true;
        }
        if (kShifted[i] && kShifted[i] == ch) {
            make = i;
            shift = true;
            return true;
        }
    }
    return false;
}

}  // namespace

uint8_t MakeCode(std::string_view name) {
    std::string up = Upper(name);
    for (auto& k : kNamedKeys)
        if (up == k.name) return k.make;
    if (name.size() == 1) {
        uint8_t make;
        bool shift;
        // Lower case finds letters in kPlain, so "A" and "a" both give 0x1E. The shift result is
        // dropped: "?" gives 0x35, the same as "/".
        char ch = char(std::tolower(static_cast<unsigned char>(name[0])));
        if (CharKey(ch, make, shift)) return make;
    }
    throw std::invalid_argument("unknown key name: " + std::string(name));
}

// Modifiers go down in the order named and come up in reverse around the key: "Ctrl+Shift+F1"
// gives 1D 2A 3B BB AA 9D.
std::vector<uint8_t> ScanCodesForKey(std::string_view name) {
    std::vector<uint8_t> modifiers;
    std::string_view rest = name;
    // "Ctrl++" names the plus key: split only on a '+' that has text after it.
    for (;;) {
        size_t plus = rest.find('+');
        if (plus == std::string_view::npos || plus == 0 || plus + 1 >= rest.size()) break;
        std::string mod = Upper(rest.substr(0, plus));
        if (mod == "SHIFT" || mod == "LSHIFT")
            modifiers.push_back(0x2A);
        else if (mod == "RSHIFT")
            modifiers.push_back(0x36);
        else if (mod == "CTRL" || mod == "CONTROL")
            modifiers.push_back(0x1D);
        else if (mod == "ALT")
            modifiers.push_back(0x38);
        else
            break;
        // Only a recognised modifier is cut off. With any other prefix the text stays whole, which
        // lets "Grey-" style names and errors reach MakeCode unchanged.
        rest = rest.substr(plus + 1);
    }
    std::vector<uint8_t> codes = modifiers;
    uint8_t make;
    bool shift = false;
    // Letters are left out, so "A" names the key and gets no Shift, unlike in ScanCodesForText. A
    // left Shift already held is not pressed twice.
    if (rest.size() == 1 && !std::isalpha(static_cast<unsigned char>(rest[0])) && CharKey(rest[0], make, shift) &&
        shift && std::find(modifiers.begin(), modifiers.end(), 0x2A) == modifiers.end()) {
        // A shifted symbol named by itself ("?") is typed with Shift.
        codes.push_back(0x2A);
        codes.push_back(make);
        codes.push_back(uint8_t(make | 0x80));
        codes.push_back(0xAA);
    } else {
        make = MakeCode(rest);
        codes.push_back(make);
        codes.push_back(uint8_t(make | 0x80));
    }
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) codes.push_back(uint8_t(*it | 0x80));
    return codes;
}

// "Hi" gives 2A 23 A3 AA 17 97: Shift is pressed and released around each character that needs it.
std::vector<uint8_t> ScanCodesForText(std::string_view text) {
    std::vector<uint8_t> codes;
    for (char ch : text) {
        uint8_t make;
        bool shift;
        if (!CharKey(ch, make, shift)) throw std::invalid_argument("cannot type character " + std::to_string(int(ch)));
        if (shift) codes.push_back(0x2A);
        codes.push_back(make);
        codes.push_back(uint8_t(make | 0x80));
        if (shift) codes.push_back(0xAA);
    }
    return codes;
}

std::vector<uint8_t> ScanCodesForKeyList(std::string_view list) {
    std::vector<uint8_t> codes;
    size_t i = 0;
    while (i <= list.size()) {
        // In "a,,,b" the second comma is taken as a key and the third as its separator; in "a,,b"
        // the item between is empty and skipped.
        size_t comma = list.find(',', i);
        // A lone ',' between separators names the comma key.
        if (comma == i && i + 1 < list.size() && list[i + 1] == ',') comma = i + 1;
        if (comma == std::string_view::npos) comma = list.size();
        std::string_view item = list.substr(i, comma - i);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        if (!item.empty()) {
            auto c = ScanCodesForKey(item);
            codes.insert(codes.end(), c.begin(), c.end());
        }
        i = comma + 1;
    }
    return codes;
}

}  // namespace testpc
