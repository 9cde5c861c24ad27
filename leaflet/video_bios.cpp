/*
 * Drives the video services of INT 10h. Most functions pack a service number and its arguments
 * into registers and go through Video, which hands back AX alone; ReadCursor needs CX and DX, so
 * it fills an image of its own. Cursor calls look up the active page afresh each time.
 */
#include "video_bios.h"

#include "bios_video.h"
#include "hardware.h"
#include "interrupt_call.h"

namespace {
constexpr uint8_t kVideo = 0x10;
constexpr uint16_t kCursorHidden = 0x2000;  // bit 5 of the start line

uint16_t Video(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    return Interrupt(kVideo, ax, bx, cx, dx).ax;
}

uint16_t ActivePageInBh() { return uint16_t(ReadVideoState().activePage << 8); }
}  // namespace

void PlaceCursor(uint16_t row, uint16_t column) {
    // The BIOS counts from 0: row 25, column 80 goes out as DX = 184Fh.
    Video(0x0200, ActivePageInBh(), 0, HighLow(uint8_t(row - 1), uint8_t(column - 1)));
}

CursorState ReadCursor() {
    Registers regs;
    regs.ax = 0x0300;
    regs.bx = ActivePageInBh();
    CallInterrupt(kVideo, regs);
    return CursorState{regs.dx, regs.cx};
}

// A shape of 2607h goes back as 0607h, so the scan lines survive.
void ShowCursor() { Video(0x0100, 0, uint16_t(ReadCursor().shape & ~kCursorHidden)); }

void RestoreCursor(CursorState cursor) {
    Video(0x0200, ActivePageInBh(), 0, cursor.position);
    SetCursorShape(cursor.shape);
}

void SetCursorShape(uint16_t shape) { Video(0x0100, 0, shape); }

uint8_t CharacterAtCursor() { return uint8_t(Video(0x0800, ActivePageInBh())); }

void ClearScreenThroughBios() {
    // AL = 0 blanks the whole window instead of scrolling it.
    Video(0x0600, 0x0700, 0, HighLow(24, 79));
    Video(0x0200, ActivePageInBh(), 0, 0);
}

void SetVideoMode(uint8_t mode) { Video(mode); }

void ApplyTextMode(const TextModePlan& plan) {
    // The scan-line count takes effect at the next mode set.
    if (plan.scanLines == ScanLines::Lines350) Video(0x1201, 0x0030);
    if (plan.scanLines == ScanLines::Lines400) Video(0x1202, 0x0030);
    SetVideoMode(plan.mode);
    // Comes after the mode set, which would load the mode's default font over it.
    if (plan.font8x8) Video(0x1112, 0x0000);
}
