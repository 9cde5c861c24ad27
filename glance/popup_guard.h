// What a pop-up keeps out of the interrupted program's way: the keys it
// typed ahead and a graphics screen.
#pragma once
#include <stdint.h>

// The BIOS video mode is one the pop-up can draw text on (0 to 3, 7).
bool TextScreenShowing();
// A short beep through the video BIOS: a pop-up request that is dropped.
void Beep();

// Takes the BIOS keyboard buffer aside and leaves it empty, so that the
// picker neither sees nor eats keys meant for the program; PutTypeAheadBack
// returns them as they were (keys left over from the pop-up are dropped).
void SetTypeAheadAside();
void PutTypeAheadBack();
