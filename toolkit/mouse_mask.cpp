/*
 * Builds the AND and XOR masks of the text cursor from a foreground and a background choice. The
 * two choices meet in one attribute byte, which then goes above the character byte.
 */
#include "mouse_mask.h"

namespace {
constexpr int16_t kKeep = -1;
constexpr int16_t kInvert = -2;
// The character under the cursor always shows unchanged.
constexpr uint16_t kCharacterScreenMask = 0x00FF;
constexpr uint16_t kCharacterCursorMask = 0x0000;
}  // namespace

TextCursorMasks MouseCursorMasks(int16_t foreground, int16_t background) {
    uint8_t screen = 0, cursor = 0;
    if (foreground == kKeep) {
        screen |= 0x0F;
    } else if (foreground == kInvert) {
        // Bit 3 is in neither mask and drops to 0: 14 AND 7 is 6, XOR 7 gives 1.
        screen |= 0x07;
        cursor |= 0x07;
    } else {
        cursor |= uint8_t(foreground);
    }
    if (background == kKeep) {
        screen |= 0xF0;
    } else if (background == kInvert) {
        screen |= 0x70;
        cursor |= 0x70;
    } else {
        cursor |= uint8_t((background & 7) << 4);
    }
    return TextCursorMasks{uint16_t(kCharacterScreenMask | screen << 8),
                           uint16_t(kCharacterCursorMask | cursor << 8)};
}
