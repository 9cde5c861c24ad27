// Hercules graphics: four interleaved banks of 8 KB, 90 bytes a row.
#include "hardware.h"
#include "video_memory.h"

void HerculesRow(uint16_t y, uint16_t xByte, const uint8_t* data, uint16_t count) {
    uint16_t offset = uint16_t((y & 3) * 0x2000 + (y >> 2) * Target.pitch + xByte);
    CopyToScreen(Target.segment, offset, data, count);
}
