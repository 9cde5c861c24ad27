// Keeps the mouse pointer off the screen while a part of it is rewritten:
// the driver puts the cell it saved back when the pointer moves or hides,
// which would bring old text back over the new, and a pointer written over
// would be gone. Nests: the driver counts hides and shows.
#pragma once
#include "mouse.h"

class PointerHidden {
public:
    PointerHidden() { HideMouse(); }
    ~PointerHidden() { ShowMouse(); }
    PointerHidden(const PointerHidden&) = delete;
    PointerHidden& operator=(const PointerHidden&) = delete;
};
