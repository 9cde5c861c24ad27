// The resident kernel's interface to the start-up and the pop-up body.
#pragma once
#include <stdint.h>

extern "C" {
// Kept by the start-up for the context switch.
extern uint16_t OwnPsp;
extern uint16_t DosVersion;
extern uint16_t InstallStatus;
extern uint16_t ResidentMark;

inline constexpr uint16_t kInstalled = 0;
inline constexpr uint16_t kAlreadyResident = 111;
inline constexpr uint16_t kAlreadyInstalled = 112;

// DOS 2 only: finds the critical-error flag that GetPsp and SetPsp raise
// around their calls; 0 when this DOS has none where it is looked for.
uint16_t LocateCriticalFlag();

// Takes over the eleven vectors unless this copy already did (112) or a
// resident copy carries the same banner at the same offset (111).
uint16_t Install(uint16_t hotKey, const char* banner, uint16_t bannerLength);
// Ends the program and keeps paragraphs from its PSP on. Does not return.
[[noreturn]] void KeepResident(const char* banner, uint16_t bannerLength, uint16_t paragraphs);

// The pop-up: entered on GLANCE's stack and PSP; ends with PopDown, which
// resumes the interrupted program.
[[noreturn]] void PopupBody();
[[noreturn]] void PopDown();

// An interrupt 23h handler that ignores Ctrl-Break.
void IgnoreBreak();

// The end of GLANCE's segment: the top of its stack.
extern char __segment_end[];
}
