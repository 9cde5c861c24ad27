#include "mouse.h"
#include "hardware.h"
#include "interrupt_call.h"
#include "mouse_mask.h"

uint8_t MousePresent;

namespace {
constexpr uint8_t kMouseInterrupt = 0x33;
constexpr uint16_t kButtonBits = 0x07;

// Nothing at all without a driver; the registers then read as passed. In the
// fixed image, as every interrupt call.
Registers& CallMouse(uint16_t function, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    CallImage = RegistersFor(function, bx, cx, dx);
    if (MousePresent) CallInterrupt(kMouseInterrupt, CallImage);
    return CallImage;
}
}  // namespace

void ResetMouse(int16_t& result) {
    result = 0;
    // Only the offset word decides: a zero offset is no driver.
    if (ReadVector(kMouseInterrupt).offset != 0) {
        result = int16_t(Interrupt(kMouseInterrupt, 0).ax);
    }
    MousePresent = uint8_t(result);
}

void ReadMouse(int16_t& x, int16_t& y, int16_t& buttons) {
    const Registers& regs = CallMouse(3);
    x = int16_t(regs.cx);
    y = int16_t(regs.dx);
    buttons = int16_t(regs.bx & kButtonBits);
}

void ShowMouse() { CallMouse(1); }
void HideMouse() { CallMouse(2); }
void PlaceMouse(int16_t x, int16_t y) { CallMouse(4, 0, uint16_t(x), uint16_t(y)); }

void SetMouseCursor(int16_t foreground, int16_t background) {
    TextCursorMasks masks = MouseCursorMasks(foreground, background);
    CallMouse(0x0A, 0, masks.screen, masks.cursor);  // BX = 0: software cursor
}
