// The keyboard controller (keyboard.h) feeding IRQ 1, the BIOS keyboard interrupt (09h)
// that turns scan codes into buffer words, and the keyboard services (16h).

#include "hex.h"
#include "impl.h"

namespace testpc {
namespace {

constexpr uint8_t kRightShift = 0x01, kLeftShift = 0x02, kCtrl = 0x04, kAlt = 0x08;
constexpr uint8_t kScrollLock = 0x10, kNumLock = 0x20, kCapsLock = 0x40, kInsert = 0x80;
constexpr uint8_t kHeldLeftCtrl = 0x01, kHeldLeftAlt = 0x02;  // 0040:0018
// 0040:0096: the last byte was E1h / E0h, right Ctrl, right Alt.
constexpr uint8_t kLastE1 = 0x01, kLastE0 = 0x02, kLastE0E1 = 0x03, kRightCtrl = 0x04, kRightAlt = 0x08;

// Characters of the main keys by make code: plain, with Shift, with Ctrl (0: none).
struct KeyChars {
    uint8_t plain, shifted, ctrl;
};
constexpr KeyChars kMain[0x3A] = {
    {0, 0, 0},       {27, 27, 27},    {'1', '!', 0},   {'2', '@', 0},    {'3', '#', 0},   {'4', '$', 0},
    {'5', '%', 0},   {'6', '^', 0x1E}, {'7', '&', 0},  {'8', '*', 0},    {'9', '(', 0},   {'0', ')', 0},
    {'-', '_', 0x1F}, {'=', '+', 0},  {8, 8, 0x7F},    {9, 9, 0},        {'q', 'Q', 17},  {'w', 'W', 23},
    {'e', 'E', 5},   {'r', 'R', 18},  {'t', 'T', 20},  {'y', 'Y', 25},   {'u', 'U', 21},  {'i', 'I', 9},
    {'o', 'O', 15},  {'p', 'P', 16},  {'[', '{', 27},  {']', '}', 29},   {13, 13, 10},    {0, 0, 0},
    {'a', 'A', 1},   {'s', 'S', 19},  {'d', 'D', 4},   {'f', 'F', 6},    {'g', 'G', 7},   {'h', 'H', 8},
    {'j', 'J', 10},  {'k', 'K', 11},  {'l', 'L', 12},  {';', ':', 0},    {'\'', '"', 0},  {'`', '~', 0},
    {0, 0, 0},       {'\\', '|', 28}, {'z', 'Z', 26},  {'x', 'X', 24},   {'c', 'C', 3},   {'v', 'V', 22},
    {'b', 'B', 2},   {'n', 'N', 14},  {'m', 'M', 13},  {',', '<', 0},    {'.', '>', 0},   {'/', '?', 0},
    {0, 0, 0},       {'*', '*', 0},   {0, 0, 0},       {' ', ' ', ' '},
};

// Keypad 47h..53h: the digit with NumLock, and the scan code Ctrl gives.
constexpr uint8_t kPadDigit[13] = {'7', '8', '9', '-', '4', '5', '6', '+', '1', '2', '3', '0', '.'};
constexpr uint8_t kPadCtrl[13] = {0x77, 0x8D, 0x84, 0x8E, 0x73, 0x8F, 0x74, 0x90, 0x75, 0x91, 0x76, 0x92, 0x93};

bool IsLetter(uint8_t ch) { return ch >= 'a' && ch <= 'z'; }

// The buffer word of a key press, or 0xFFFF for a press that gives no key.
uint16_t KeyWord(uint8_t code, uint8_t shifts) {
    const bool shift = shifts & (kLeftShift | kRightShift);
    const bool ctrl = shifts & kCtrl, alt = shifts & kAlt;
    auto word = [code](uint8_t ch) { return uint16_t(code << 8 | ch); };
    if (code >= 0x3B && code <= 0x44) {  // F1..F10
        uint8_t n = uint8_t(code - 0x3B);
        if (alt) return uint16_t((0x68 + n) << 8);
        if (ctrl) return uint16_t((0x5E + n) << 8);
        if (shift) return uint16_t((0x54 + n) << 8);
        return uint16_t(code << 8);
    }
    if (code == 0x57 || code == 0x58) {  // F11, F12
        uint8_t n = uint8_t(code - 0x57);
        if (alt) return uint16_t((0x8B + n) << 8);
        if (ctrl) return uint16_t((0x89 + n) << 8);
        if (shift) return uint16_t((0x87 + n) << 8);
        return uint16_t((0x85 + n) << 8);
    }
    if (code >= 0x47 && code <= 0x53) {  // keypad and cursor keys
        size_t i = code - 0x47;
        if (alt) return 0xFFFF;
        if (ctrl) return uint16_t(kPadCtrl[i] << 8);
        bool digits = (shifts & kNumLock) ? !shift : shift;
        if (code == 0x4A || code == 0x4E) return word(kPadDigit[i]);
        return digits ? word(kPadDigit[i]) : uint16_t(code << 8);
    }
    if (code >= sizeof kMain / sizeof kMain[0]) return 0xFFFF;
    const KeyChars& k = kMain[code];
    if (alt) {
        if (IsLetter(k.plain)) return uint16_t(code << 8);
        if (code >= 0x02 && code <= 0x0D) return uint16_t((code + 0x76) << 8);  // Alt+1 .. Alt+=
        if (code == 0x01 || code == 0x0E || code == 0x1C || code == 0x39) return code == 0x39 ? word(' ') : uint16_t(code << 8);
        return 0xFFFF;
    }
    if (ctrl) {
        if (code == 0x03) return 0x0300;  // Ctrl+2: NUL
        if (code == 0x0F) return 0x9400;
        return k.ctrl ? word(k.ctrl) : 0xFFFF;
    }
    if (!k.plain) return 0xFFFF;
    bool upper = shift;
    if (IsLetter(k.plain) && (shifts & kCapsLock)) upper = !upper;
    if (code == 0x0F && shift) return 0x0F00;  // Shift+Tab
    return word(upper ? k.shifted : k.plain);
}

// Keys sent with the E0 prefix: the grey cursor block, keypad Enter and '/'.
// The grey keys give E0h as their character, whatever NumLock and Shift say.
uint16_t ExtendedKeyWord(uint8_t code, uint8_t shifts) {
    const bool ctrl = shifts & kCtrl, alt = shifts & kAlt;
    constexpr uint8_t kGrey = 0xE0;
    if (code >= 0x47 && code <= 0x53 && code != 0x4A && code != 0x4C && code != 0x4E) {
        if (alt) return uint16_t((code + 0x50) << 8);
        if (ctrl) return uint16_t(kPadCtrl[code - 0x47] << 8 | kGrey);
        return uint16_t(code << 8 | kGrey);
    }
    if (code == 0x1C) return alt ? 0xA600 : ctrl ? 0xE00A : 0xE00D;  // keypad Enter
    if (code == 0x35) return alt ? 0xA400 : ctrl ? 0x9500 : 0xE02F;  // keypad '/'
    return 0xFFFF;
}

// What functions 00h and 01h make of a buffer word: the grey keys' E0h
// becomes 00h, keypad Enter and '/' their main keys' scan codes. Keys that
// only the extended functions know (F11, F12, Ctrl and Alt with grey keys,
// ...) give no word at all (0xFFFF).
uint16_t StandardKeyWord(uint16_t key) {
    uint8_t scan = uint8_t(key >> 8), ch = uint8_t(key);
    if (scan == 0xE0) scan = ch == 0x2F ? 0x35 : 0x1C;
    if (ch == 0xE0 && scan != 0) ch = 0;
    if (ch == 0 && scan >= 0x85) return 0xFFFF;
    return uint16_t(scan << 8 | ch);
}

}  // namespace

void Machine::Impl::FeedKeyboard() {
    if (pic.InService(1) || (pic.irr & 0x02) || !keyboard.Load()) return;
    pic.Raise(1);
}

void Machine::Impl::DropExtendedOnlyKeys() {
    while (!bda.KeyBufferEmpty() && StandardKeyWord(bda.PeekKey()) == 0xFFFF) bda.PopKey();
}

void Machine::Impl::Int09() {
    uint8_t scan = keyboard.ReadData();
    uint8_t flags = bda.Byte(bda::kKeyboardStatus);
    if (scan == 0xE0 || scan == 0xE1) {
        bda.SetByte(bda::kKeyboardStatus, uint8_t((flags & ~kLastE0E1) | (scan == 0xE0 ? kLastE0 : kLastE1)));
        return;
    }
    // Fake shifts around grey keys carry no meaning of their own.
    const bool extended = flags & kLastE0;
    bda.SetByte(bda::kKeyboardStatus, uint8_t(flags & ~kLastE0E1));
    if (extended && ((scan & 0x7F) == 0x2A || (scan & 0x7F) == 0x36)) return;
    TranslateScan(scan, extended);
}

void Machine::Impl::TranslateScan(uint8_t scan, bool extended) {
    const bool release = scan & 0x80;
    const uint8_t code = scan & 0x7F;
    uint8_t shifts = bda.Byte(bda::kShiftFlags), held = bda.Byte(bda::kHeldKeys);
    uint8_t flags = bda.Byte(bda::kKeyboardStatus);
    // Left Ctrl and Alt are held in 0040:0018, the right ones in 0040:0096;
    // 0040:0017 has Ctrl (Alt) while either is down.
    auto sided = [&](uint8_t bit, uint8_t leftBit, uint8_t rightBit) {
        uint8_t& side = extended ? flags : held;
        const uint8_t sideBit = extended ? rightBit : leftBit;
        side = uint8_t(release ? side & ~sideBit : side | sideBit);
        bool down = (held & leftBit) || (flags & rightBit);
        shifts = uint8_t(down ? shifts | bit : shifts & ~bit);
    };
    auto modifier = [&](uint8_t bit, uint8_t heldBit) {
        if (release) {
            shifts &= uint8_t(~bit);
            held &= uint8_t(~heldBit);
        } else {
            shifts |= bit;
            held |= heldBit;
        }
    };
    auto toggle = [&](uint8_t bit, uint8_t heldBit) {
        if (release) {
            held &= uint8_t(~heldBit);
        } else if (!(held & heldBit)) {
            shifts ^= bit;
            held |= heldBit;
        }
    };
    bool isModifier = true;
    switch (code) {
        case 0x2A: modifier(kLeftShift, 0); break;
        case 0x36: modifier(kRightShift, 0); break;
        case 0x1D: sided(kCtrl, kHeldLeftCtrl, kRightCtrl); break;
        case 0x38: sided(kAlt, kHeldLeftAlt, kRightAlt); break;
        case 0x3A: toggle(kCapsLock, 0x40); break;
        case 0x45: toggle(kNumLock, 0x20); break;
        case 0x46:
            if (shifts & kCtrl) {
                isModifier = false;
            } else {
                toggle(kScrollLock, 0x10);
            }
            break;
        default: isModifier = false;
    }
    bda.SetByte(bda::kShiftFlags, shifts);
    bda.SetByte(bda::kHeldKeys, held);
    bda.SetByte(bda::kKeyboardStatus, flags);
    if (isModifier || release) return;
    if (code == 0x46 && (shifts & kCtrl)) {  // Ctrl+Break: INT 1Bh, then the 0000h word
        bda.SetWord(bda::kKeyHead, bda.Word(bda::kKeyBufferStart));
        bda.SetWord(bda::kKeyTail, bda.Word(bda::kKeyBufferStart));
        bda.SetByte(bda::kBreak, 0x80);
        W(UC_X86_REG_EIP, keyboard.int09BreakPath);
        return;
    }
    if (code == 0x52 && !(shifts & (kCtrl | kAlt))) bda.SetByte(bda::kShiftFlags, uint8_t(shifts ^ kInsert));
    uint16_t key = extended ? ExtendedKeyWord(code, shifts) : KeyWord(code, shifts);
    if (key != 0xFFFF) bda.PushKey(key);
}

void Machine::Impl::Int16() {
    const uint8_t function = ah();
    switch (function) {
        case 0x00:
        case 0x10:
            if (function == 0x00) DropExtendedOnlyKeys();
            if (bda.KeyBufferEmpty()) {
                W(UC_X86_REG_EIP, keyboard.int16Wait);
                return;
            }
            SetAX(function == 0x00 ? StandardKeyWord(bda.PopKey()) : bda.PopKey());
            break;
        case 0x01:
        case 0x11:
            if (function == 0x01) DropExtendedOnlyKeys();
            if (bda.KeyBufferEmpty()) {
                SetFlag(0x40, true);
                NoteEmptyPoll();
            } else {
                SetFlag(0x40, false);
                uint16_t key = bda.PeekKey();
                SetAX(function == 0x01 ? StandardKeyWord(key) : key);
            }
            break;
        case 0x02:
            SetAL(bda.Byte(bda::kShiftFlags));
            break;
        case 0x12: {  // AH: left Ctrl, left Alt, right Ctrl, right Alt, the locks held, SysRq held
            const uint8_t held = bda.Byte(bda::kHeldKeys), status = bda.Byte(bda::kKeyboardStatus);
            SetAL(bda.Byte(bda::kShiftFlags));
            SetAH(uint8_t((held & 0x73) | (status & (kRightCtrl | kRightAlt)) | ((held & 0x04) << 5)));
            break;
        }
        case 0x03:  // typematic rate: accepted
            break;
        case 0x05:
            SetAL(bda.PushKey(cx()) ? 0 : 1);
            break;
        default:
            FaultHere("INT 16h function AH=" + Hex2(function) + " is not implemented in the test PC");
    }
}

}  // namespace testpc
