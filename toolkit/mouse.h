// The mouse driver (interrupt 33h), used only when one answered the reset:
// without it every operation does nothing and ReadMouse reports 0, 0, 0.
// Positions are driver pixels, 8 to a text cell.
#pragma once
#include <stdint.h>

// FFh after a reset that a driver answered, else 0.
extern uint8_t MousePresent;

// result = -1 when a driver is installed and answered, else 0.
void ResetMouse(int16_t& result);
// Position and buttons (bit 0 left, 1 right, 2 middle).
void ReadMouse(int16_t& x, int16_t& y, int16_t& buttons);
void ShowMouse();
void HideMouse();
void PlaceMouse(int16_t x, int16_t y);
// How the text cursor changes the cell's colours: foreground -1 keep,
// -2 invert, else that colour; background -1 keep, -2 invert, else v mod 8.
void SetMouseCursor(int16_t foreground, int16_t background);
