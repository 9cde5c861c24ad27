// The six colours of every screen element, by display adapter.
#pragma once
#include <stdint.h>

struct ColourScheme {
    uint16_t textAttr;       // page text, help body, cleared screen
    uint16_t barAttr;        // top bar, frames, dialogs, printer message
    int16_t pointerFore;     // mouse pointer colours
    int16_t pointerBack;
    uint16_t startMarkAttr;  // the cell of the start marker
    uint16_t endMarkAttr;    // the cell of the end marker
};

inline constexpr ColourScheme kColourDisplayScheme{0x70, 0x1F, 0, 3, 0x50, 0x40};
inline constexpr ColourScheme kOtherDisplayScheme{0x07, 0x70, 7, 7, 0x70, 0x70};

// AdapterCode values of the displays that show colour: CGA, colour EGA
// (both switch groups), colour VGA and colour MCGA.
inline constexpr uint16_t kColourAdapterCodes[] = {3, 5, 7, 9, 10};

constexpr ColourScheme ColourSchemeFor(uint16_t adapterCode) {
    for (uint16_t code : kColourAdapterCodes)
        if (code == adapterCode) return kColourDisplayScheme;
    return kOtherDisplayScheme;
}
