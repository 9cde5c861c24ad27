/*
 * Polls the keyboard through interrupt 16h and runs a small overwrite editor on top. EditField
 * writes characters straight into the caller's text and redraws the whole field after each
 * accepted key, so Esc keeps the changes just as Enter does.
 */
#include "field_input.h"
#include "hardware.h"
#include "interrupt_call.h"
#include "screen.h"

namespace {
constexpr uint8_t kKeyboardInterrupt = 0x16;
constexpr uint8_t kCursorHidden = 0x20;  // in the cursor's start line

// The field lives on page 0, where PrintAt writes.
void PlaceCursor(uint8_t row, uint8_t column) { Interrupt(0x10, 0x0200, 0, 0, HighLow(row, column)); }
}  // namespace

int16_t ReadKeyCode() {
    // Function 01h only peeks and sets the zero flag when nothing waits; function 00h would block
    // then.
    if (Interrupt(kKeyboardInterrupt, 0x0100).Zero()) return kKeyNone;
    return KeyCodeOf(Interrupt(kKeyboardInterrupt, 0x0000).ax);
}

void EditField(EditableText field, int16_t attribute) {
    if (field.length == 0) return;
    Registers cursor = Interrupt(0x10, 0x0300);
    uint8_t row = cursor.dh(), first = cursor.dl();
    Interrupt(0x10, 0x0100, 0, uint16_t(cursor.cx & ~(kCursorHidden << 8)));

    uint16_t index = 0;
    for (;;) {
        PlaceCursor(row, uint8_t(first + index));
        PrintAt(field.View(), int16_t(row + 1), int16_t(first + 1), attribute);
        int16_t key;
        bool moved = false;
        while (!moved) {
            key = ReadKeyCode();
            if (key == kKeyEnter || key == kKeyEsc) return;
            if (key == kKeyLeft || key == kKeyBackspace) {
                if (index == 0) continue;
                --index;
            } else if (key > 0 || key == kKeyRight) {
                if (key > 0) field.text[index] = char(key);
                // On the last character the index stays, so further typing overwrites that
                // position.
                if (index + 1 < field.length) ++index;
            } else {
                continue;  // no key, or an extended key the field ignores
            }
            moved = true;
        }
    }
}
