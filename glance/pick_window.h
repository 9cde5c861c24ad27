// The pick list's window over its entries and what each key does to it.
// Entries count from 1; top and bottom are the first and last shown.
#pragma once
#include <stdint.h>

struct PickWindow {
    uint16_t count;
    uint16_t rows;       // lines shown, fixed for the whole list
    uint16_t selection;
    uint16_t top;
    uint16_t bottom;
};

// The selection stands on the first line unless the list ends too soon;
// a selection of 0 is taken as 1. count and visibleRows must be at least 1.
PickWindow OpenPickWindow(uint16_t count, uint16_t visibleRows, uint16_t selection);

enum class PickMove : uint8_t { Down, Up, First, Last, PageUp, PageDown };

struct PickKey {
    uint8_t scanCode;
    PickMove move;
};
// Extended keys (character code 0) that move the bar; any other key ends
// the list.
inline constexpr PickKey kPickKeys[] = {
    {0x50, PickMove::Down},  {0x48, PickMove::Up},     {0x47, PickMove::First},
    {0x4F, PickMove::Last},  {0x49, PickMove::PageUp}, {0x51, PickMove::PageDown},
};

// The move of a BIOS key word (AH scan code, AL character), or null when the
// key ends the list.
const PickMove* FindPickMove(uint16_t biosKey);

// Applies a move; false when nothing changed, so nothing needs drawing.
bool ApplyPickMove(PickWindow& window, PickMove move);
