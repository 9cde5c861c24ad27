#include "video_memory.h"
#include "hardware.h"
#include "kit_state.h"
#include "pcx_decoder.h"
#include "video_ports.h"

DrawTarget Target;

namespace {

// Copies bytes from the program's segment into video memory, four at a time.
void CopyToScreen(uint16_t offset, const uint8_t* data, uint16_t count) {
    const uint16_t from = uint16_t(uintptr_t(data));
    const uint16_t whole = uint16_t(count & ~3u);
    FarCopyDwords(Target.segment, offset, DataSegment(), from, uint16_t(count >> 2));
    FarCopy(Target.segment, uint16_t(offset + whole), DataSegment(), uint16_t(from + whole),
            uint16_t(count & 3));
}

void SelectBank(uint8_t bank) {
    if (Target.model != MemoryModel::Banked || bank == Kit.bank) return;
    Kit.bank = bank;
    if (Kit.shown >= kFirstVideo7Type) Video7Bank(bank);
    else if (Kit.shown >= kFirstParadiseType) ParadiseBank(bank);
    else TsengBank(bank);
}

}  // namespace

void BeginDrawing(int16_t type, uint16_t page) {
    const TypeGeometry& g = Geometry(type);
    Target.model = g.model;
    Target.planes = g.planes;
    Target.segment = uint16_t(g.segmentHigh << 8);
    Target.base = uint16_t(page * (g.pageSizeHigh << 8));
    Target.pitch = uint16_t(uint16_t(g.width * g.bitsPerPixel) >> 3);
    // CGA: even rows in the first 8 KB, odd rows in the second; Hercules:
    // four banks of 8 KB, its page 1 the second 32 KB, at B800h.
    Target.interleave = g.model == MemoryModel::CgaInterleave ? 1 : 0;
    if (g.model == MemoryModel::Hercules) {
        Target.interleave = 2;
        Target.base = 0;
        if (page) Target.segment = 0xB800;
    }
    Kit.bank = 0xFF;
    if (g.model == MemoryModel::Planar) {
        // Write mode 0 with every bit written, one plane at a time through
        // the map mask.
        SetIndexed(kGraphicsIndex, kGcMode, 0x00);
        SetIndexed(kGraphicsIndex, kGcBitMask, 0xFF);
        SetIndexed(kGraphicsIndex, kGcEnableSetReset, 0x00);
        SetIndexed(kGraphicsIndex, kGcDataRotate, 0x00);
    }
}

void EndDrawing() {
    if (Target.model == MemoryModel::Planar) SetIndexed(kSequencerIndex, kSeqMapMask, 0x0F);
}

void PutScreenRow(uint16_t y, uint16_t xByte, const uint8_t* data, uint16_t count,
                  uint16_t planeStride) {
    const uint8_t shift = Target.interleave;
    const uint16_t bank = uint16_t((y & ((1u << shift) - 1)) << 13);
    // Only the Super VGA screens go past 64 KB; their rows are split where
    // they cross into the next bank.
    const uint32_t at = uint32_t(uint16_t(y >> shift)) * Target.pitch + uint16_t(Target.base + bank + xByte);
    const uint16_t offset = uint16_t(at);
    const uint16_t fits = uint16_t(0x10000 - offset);  // 0: the whole window
    const uint16_t first = fits != 0 && fits < count ? fits : count;
    for (uint8_t p = 0; p < Target.planes; ++p, data += planeStride) {
        // One-plane planar modes (0Fh, 11h) get plane 0.
        if (Target.model == MemoryModel::Planar) SetIndexed(kSequencerIndex, kSeqMapMask, uint8_t(1 << p));
        // The row's part in this bank, then what crossed into the next.
        const uint8_t* from = data;
        uint16_t to = offset, n = first;
        for (uint8_t b = uint8_t(at >> 16);; ++b) {
            SelectBank(b);
            CopyToScreen(to, from, n);
            from += n;
            if (from == data + count) break;
            to = 0;
            n = uint16_t(count - first);
        }
    }
}
