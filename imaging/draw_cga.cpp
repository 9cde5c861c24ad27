// CGA graphics: even rows in the first 8 KB, odd rows in the second.
#include "hardware.h"
#include "video_memory.h"

void CgaRow(uint16_t y, uint16_t xByte, const uint8_t* data, uint16_t count) {
    uint16_t offset = uint16_t((y & 1) * 0x2000 + (y >> 1) * Target.pitch + xByte);
    CopyToScreen(Target.segment, offset, data, count);
}
