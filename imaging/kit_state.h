// What the kit's DOS operations share between calls.
#pragma once
#include <stdint.h>
#include "counted_string.h"
#include "critical_error_guard.h"
#include "display_types.h"

struct KitState {
    uint8_t* work = nullptr;  // the attached area, or the kit's own buffer
    uint16_t workBytes = 0;
    int16_t selected = -1;    // SelectDisplayType's type
    int16_t shown = -1;       // the type whose mode SwitchVideoMode set
    // The last QueryImageType's header, for TypeForDisplay.
    bool queried = false;
    bool decodable = false;
    HeaderShape shape{};
    // Super VGA chips: probed once.
    uint8_t chips = 0xFF;     // kChip bits, FFh: not probed yet
    bool et3000 = false;
    uint8_t bank = 0xFF;      // the 64 KB bank selected, FFh: unknown
    // The text mode to go back to.
    uint8_t textMode = 0xFF;  // FFh: none recorded
    uint8_t textFontHeight = 0;
    uint8_t textRows = 25;
    uint16_t textCursorShape = 0x0607;  // start line << 8 | end line, as INT 10h AH=01h takes it
    CriticalErrorGuard* guard = nullptr;  // while an operation reads a file
};
extern KitState Kit;

// The kit's own 2,048-byte read buffer, for when no area is attached. A
// program may define this itself (in memory it has anyway); otherwise the
// kit's library brings one.
uint8_t* KitOwnBuffer();
constexpr uint16_t kOwnBufferBytes = 2048;

// INT 10h; AX as it comes back. The one-register form keeps the many
// calls that set only AX short; three registers go in registers.
uint16_t VideoBios(uint16_t ax, uint16_t bx, uint16_t cx = 0);
uint16_t VideoBios(uint16_t ax);
// INT 10h with a table at ES:DX (BX 0): the palette loads.
void VideoBiosTable(uint16_t ax, uint16_t cx, uint16_t table);

// INT 21h under the operation's critical-error guard (or one of its own).
bool KitDos(Registers& regs);
// The same from four registers: AX as it came back, or -1 when DOS failed.
int32_t KitDosCall(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx);

// Opens a picture for reading (-1 when it cannot be opened) and closes it.
// The name passes through the start of the work area (Kit.work set).
int16_t OpenPicture(TextView name);
void ClosePicture(int16_t handle);

// The Super VGA chips found (probed on the first call, on a VGA only).
uint8_t ChipsPresent();
RulesChip ChipForRules();

// Whether the BIOS mode in effect is the shown type's (Hercules: always).
bool ShownModeIsSet();
