// The keyboard through the BIOS: one key code at a time, and a short field
// edited in overwrite mode.
#pragma once
#include <stdint.h>
#include "editable_text.h"
#include "key_codes.h"

// A waiting key's code, or 0 at once when none is waiting.
int16_t ReadKeyCode();
// Shows field at the cursor in attribute and lets the user overwrite it
// (Left, Right, Backspace moves left) until Enter or Esc.
void EditField(EditableText field, int16_t attribute);
