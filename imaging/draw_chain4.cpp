// Mode 13h: one byte a pixel, 320 a row, in one 64 KB window.
#include "video_memory.h"

void Chain4Row(uint16_t y, uint16_t xByte, const uint8_t* data, uint16_t count) {
    CopyToScreen(Target.segment, uint16_t(y * Target.pitch + xByte), data, count);
}
