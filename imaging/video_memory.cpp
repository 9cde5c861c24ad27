#include "video_memory.h"
#include "hardware.h"
#include "kit_state.h"
#include "pcx_decoder.h"

DrawTarget Target;

void CopyToScreen(uint16_t segment, uint16_t offset, const uint8_t* data, uint16_t count) {
    const uint16_t from = uint16_t(uintptr_t(data));
    const uint16_t whole = uint16_t(count & ~3u);
    FarCopyDwords(segment, offset, DataSegment(), from, uint16_t(count >> 2));
    FarCopy(segment, uint16_t(offset + whole), DataSegment(), uint16_t(from + whole), uint16_t(count & 3));
}

void BeginDrawing(int16_t type, uint16_t page) {
    const TypeGeometry& g = Geometry(type);
    Target.model = g.model;
    Target.planes = g.planes;
    Target.segment = uint16_t(g.segmentHigh << 8);
    Target.base = uint16_t(page * (g.pageSizeHigh << 8));
    Target.pitch = uint16_t(g.width * g.bitsPerPixel / 8);
    if (g.model == MemoryModel::Hercules) {
        // Page 1 is the second 32 KB, at B800h.
        Target.base = 0;
        if (page) Target.segment = 0xB800;
    }
    Kit.bank = 0xFF;
    if (g.model == MemoryModel::Planar) BeginPlanar();
}

void EndDrawing() {
    if (Target.model == MemoryModel::Planar) EndPlanar();
}

void PutScreenRow(uint16_t y, uint16_t xByte, const uint8_t* data, uint16_t count,
                  uint16_t planeStride) {
    switch (Target.model) {
        case MemoryModel::CgaInterleave: CgaRow(y, xByte, data, count); break;
        case MemoryModel::Hercules: HerculesRow(y, xByte, data, count); break;
        case MemoryModel::Planar: PlanarRow(y, xByte, data, count, planeStride); break;
        case MemoryModel::Chain4: Chain4Row(y, xByte, data, count); break;
        case MemoryModel::Banked: BankedRow(y, xByte, data, count); break;
    }
}
