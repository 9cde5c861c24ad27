// EGA/VGA planar modes: write mode 0 with every bit written, one plane at
// a time through the map mask. One-plane modes (0Fh, 11h) get plane 0.
#include "hardware.h"
#include "video_memory.h"
#include "video_ports.h"

void BeginPlanar() {
    SetIndexed(kGraphicsIndex, kGcMode, 0x00);
    SetIndexed(kGraphicsIndex, kGcBitMask, 0xFF);
    SetIndexed(kGraphicsIndex, kGcEnableSetReset, 0x00);
    SetIndexed(kGraphicsIndex, kGcDataRotate, 0x00);
}

void EndPlanar() { SetIndexed(kSequencerIndex, kSeqMapMask, 0x0F); }

void PlanarRow(uint16_t y, uint16_t xByte, const uint8_t* data, uint16_t count, uint16_t stride) {
    uint16_t offset = uint16_t(Target.base + y * Target.pitch + xByte);
    for (uint8_t p = 0; p < Target.planes; ++p) {
        SetIndexed(kSequencerIndex, kSeqMapMask, uint8_t(1 << p));
        CopyToScreen(Target.segment, offset, data + p * stride, count);
    }
}
