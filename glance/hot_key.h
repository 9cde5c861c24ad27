// The hot key chosen by the digit on GLANCE's command line.
#pragma once
#include <stdint.h>
#include "counted_string.h"

struct HotKeyChoice {
    char digit;        // the digit that selects the row; 0 for the default
    uint16_t hotKey;   // high byte shift-state mask (4 Ctrl, 8 Alt), low byte scan code
    TextView name;     // as the banner names it
};

// Read only at start-up: on DOS laid where the resident part keeps nothing.
#ifdef TARGET_DOS
#define HOT_KEY_STARTUP_DATA __attribute__((section(".setup.rodata")))
#else
#define HOT_KEY_STARTUP_DATA
#endif

HOT_KEY_STARTUP_DATA constexpr HotKeyChoice kHotKeys[] = {
    {'1', 0x042F, Literal("Ctrl-V")},
    {'2', 0x080A, Literal("Alt-9")},
    {'3', 0x040A, Literal("Ctrl-9")},
    {'4', 0x081A, Literal("Alt-[")},
    {'5', 0x041A, Literal("Ctrl-[")},
};
HOT_KEY_STARTUP_DATA constexpr HotKeyChoice kDefaultHotKey = {0, 0x082F, Literal("Alt-V")};

// The table is tested in its own order, so "52" gives the row of "2".
const HotKeyChoice& ChooseHotKey(TextView commandTail);
