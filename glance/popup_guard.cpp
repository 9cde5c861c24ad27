/*
 * Reads the BIOS data area to tell text modes from graphics, and swaps the type-ahead buffer out
 * and back. Both halves of the swap share the single typeAhead store. SetTypeAheadAside must
 * therefore run first, and a second call before PutTypeAheadBack would overwrite the saved keys.
 */
#include "popup_guard.h"

#include "bios_video.h"
#include "hardware.h"
#include "interrupt_call.h"

namespace {
constexpr uint16_t kBiosVideoMode = 0x0049;
constexpr uint16_t kBiosActivePage = 0x0062;
// Head and tail pointers, then the 16 key words of the buffer.
constexpr uint16_t kKeyboardHead = 0x001A;
constexpr uint16_t kKeyboardTail = 0x001C;
// From 1Ah up to 3Dh: 4 bytes of pointers and 32 of keys, 36 in all.
constexpr uint16_t kKeyboardState = 0x3E - kKeyboardHead;
constexpr uint8_t kBell = 0x07;

uint8_t typeAhead[kKeyboardState];
}  // namespace

bool TextScreenShowing() {
    uint8_t mode = PeekByte(kBiosDataSegment, kBiosVideoMode);
    return mode <= 3 || mode == 7;
}

void Beep() {
    Interrupt(0x10, HighLow(0x0E, kBell), HighLow(PeekByte(kBiosDataSegment, kBiosActivePage), 0));
}

// The keyboard interrupt changes these words at any moment.
void SetTypeAheadAside() {
    DisableInterrupts();
    FarCopy(DataSegment(), uint16_t(reinterpret_cast<uintptr_t>(typeAhead)), kBiosDataSegment,
            kKeyboardHead, kKeyboardState);
    // The BIOS takes equal head and tail as an empty buffer.
    PokeWord(kBiosDataSegment, kKeyboardTail, PeekWord(kBiosDataSegment, kKeyboardHead));
    EnableInterrupts();
}

void PutTypeAheadBack() {
    DisableInterrupts();
    FarCopy(kBiosDataSegment, kKeyboardHead, DataSegment(),
            uint16_t(reinterpret_cast<uintptr_t>(typeAhead)), kKeyboardState);
    EnableInterrupts();
}
