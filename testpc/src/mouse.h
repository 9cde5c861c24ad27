// The mouse driver's state: where the mouse is, its buttons, the show count
// and the text pointer's masks, and the cell the drawn pointer covers.
#pragma once

#include <cstdint>

namespace testpc {

struct MouseDriver {
    int x = 320, y = 100;  // virtual screen: 640 by 200
    uint16_t buttons = 0;
    int showCount = -1;    // the pointer shows at 0
    uint16_t screenMask = 0x77FF, cursorMask = 0x7700;
    // The software text pointer lives in video memory: the cell under it is
    // saved when it is drawn and put back when it is removed.
    bool pointerDrawn = false;
    uint32_t pointerAt = 0;
    uint16_t pointerSaved = 0;
    uint16_t oldVideo = 0;  // ROM offset of the far pointer to the video BIOS the driver chains to

    // Function 0000h: hidden, in the middle, the default masks; the buttons are the hand's.
    void Reset() {
        x = 320;
        y = 100;
        showCount = -1;
        screenMask = 0x77FF;
        cursorMask = 0x7700;
    }
};

}  // namespace testpc
