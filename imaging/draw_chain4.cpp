// Mode 13h: one byte a pixel, 320 a row, in one 64 KB window.
#include "hardware.h"
#include "video_memory.h"

void Chain4Row(uint16_t y, uint16_t xByte, const uint8_t* data, uint16_t count) {
    FarCopy(Target.segment, uint16_t(y * Target.pitch + xByte), DataSegment(),
            uint16_t(uintptr_t(data)), count);
}
