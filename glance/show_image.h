// The chosen picture, full screen through the imaging kit, or a message
// saying why it cannot be shown; either way it ends after a key, in text.
#pragma once
#include <stdint.h>
#include "counted_string.h"

// paletteBuffer: 401 words; kitWorkArea: 10,001 words, of which words 1 to
// 8,000 are lent to the kit (the rest belongs to the pop-up's screen save).
void ShowImage(TextView fileName, int16_t* paletteBuffer, int16_t* kitWorkArea);
