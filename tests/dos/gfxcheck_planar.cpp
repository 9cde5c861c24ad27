// The 16-colour planar picture: eight bands, each made by another path
// through the graphics controller, so that a wrong write mode, function,
// rotation, set/reset, bit mask, read mode or latch shows up as its band.
#include "gfxcheck.h"

namespace gfx {
namespace {
constexpr uint16_t kVideo = 0xA000;
constexpr uint8_t kReadMode1 = 0x08;

uint8_t planeBytes[100];
uint8_t drawnPlanes = 0x0F;

void SetPlanes(uint8_t planes) { SetMapMask(uint8_t(planes & drawnPlanes)); }

struct Page {
    uint16_t width, pitch, band;  // pixels, bytes a row, rows a band
    uint16_t base;                // offset of the page in each plane
    uint16_t At(uint16_t y, uint16_t byte) const { return uint16_t(base + y * pitch + byte); }
};

uint8_t BarColour(uint16_t x, uint16_t y, uint16_t width) {
    if ((y & 7) == 7) return uint8_t((x + y) & 15);  // single pixels, for the bit order
    return uint8_t(x * 16 / width);
}

void ResetPipeline() {
    SetGc(kGcMode, 0);
    SetGc(kGcEnableSetReset, 0);
    SetGc(kGcSetReset, 0);
    SetGc(kGcRotate, 0);
    SetGc(kGcReadMap, 0);
    SetGc(kGcColourDontCare, 0x0F);
    SetGc(kGcBitMask, 0xFF);
    SetPlanes(0x0F);
}

// pixelRow (colour indexes) into row y in write mode 0, one plane at a time.
void WriteRowByPlanes(const Page& page, uint16_t y) {
    for (uint8_t plane = 0; plane < 4; ++plane) {
        for (uint16_t i = 0; i < page.pitch; ++i) {
            uint8_t bits = 0;
            for (uint16_t b = 0; b < 8; ++b)
                bits = uint8_t(bits << 1 | ((pixelRow[i * 8 + b] >> plane) & 1));
            planeBytes[i] = bits;
        }
        SetPlanes(uint8_t(1 << plane));
        FarCopy(kVideo, page.At(y, 0), DataSegment(), Near(planeBytes), page.pitch);
    }
    SetPlanes(0x0F);
}

template <typename Colour>
void DrawRows(const Page& page, uint16_t first, uint16_t count, Colour colour) {
    for (uint16_t y = first; y < first + count; ++y) {
        for (uint16_t x = 0; x < page.width; ++x) pixelRow[x] = colour(x, y);
        WriteRowByPlanes(page, y);
    }
}

// A byte written after a read, so that the latches hold what is there.
void ReadWrite(uint16_t offset, uint8_t data) {
    PeekByte(kVideo, offset);
    PokeByte(kVideo, offset, data);
}

// Set/reset fill of x0..x1 (inclusive), partial bytes through the bit mask.
void FillRect(const Page& page, uint16_t x0, uint16_t x1, uint16_t y0, uint16_t y1, uint8_t colour) {
    SetGc(kGcEnableSetReset, 0x0F);
    SetGc(kGcSetReset, colour);
    uint16_t left = x0 >> 3, right = x1 >> 3;
    uint8_t leftMask = uint8_t(0xFF >> (x0 & 7)), rightMask = uint8_t(0xFF << (7 - (x1 & 7)));
    for (uint16_t y = y0; y < y1; ++y) {
        for (uint16_t i = left; i <= right; ++i) {
            uint8_t mask = 0xFF;
            if (i == left) mask &= leftMask;
            if (i == right) mask &= rightMask;
            SetGc(kGcBitMask, mask);
            ReadWrite(page.At(y, i), 0);
        }
    }
    ResetPipeline();
}

void BarsBand(const Page& page, uint16_t first) {
    DrawRows(page, first, page.band, [&](uint16_t x, uint16_t y) { return BarColour(x, y, page.width); });
}

void SetResetBand(const Page& page, uint16_t first) {
    DrawRows(page, first, page.band, [](uint16_t x, uint16_t) { return uint8_t((x >> 1) & 15); });
    uint16_t step = page.width / 7;
    for (uint16_t k = 0; k < 7; ++k) {
        uint16_t x0 = uint16_t(3 + k * step);
        FillRect(page, x0, uint16_t(x0 + step - 7), uint16_t(first + 2), uint16_t(first + page.band - 2),
                 uint8_t(2 * k + 1));
    }
}

void WriteMode2Band(const Page& page, uint16_t first) {
    SetGc(kGcMode, 2);
    for (uint16_t y = first; y < first + page.band; ++y) {
        for (uint16_t x = 0; x < page.width; ++x) {
            SetGc(kGcBitMask, uint8_t(0x80 >> (x & 7)));
            ReadWrite(page.At(y, x >> 3), uint8_t((x / 3 + y) & 15));
        }
    }
    ResetPipeline();
}

// Each quarter of the width: another logical function and rotation, the
// last one with set/reset and a sparse bit mask.
struct LogicalStep {
    uint8_t rotate, data, enableSetReset, setReset, bitMask;
};
constexpr LogicalStep kLogicalSteps[4] = {
    {kFunctionXor | 3, 0x0F, 0x00, 0x0, 0xFF},
    {kFunctionAnd | 1, 0x3C, 0x00, 0x0, 0xFF},
    {kFunctionOr | 0, 0x81, 0x00, 0x0, 0xFF},
    {kFunctionXor | 0, 0x00, 0x0F, 0x5, 0x55},
};

void LogicalBand(const Page& page, uint16_t first) {
    DrawRows(page, first, page.band,
             [&](uint16_t x, uint16_t y) { return BarColour(uint16_t((x + page.width / 32) % page.width), y, page.width); });
    for (uint16_t y = first; y < first + page.band; ++y) {
        for (uint16_t i = 0; i < page.pitch; ++i) {
            const LogicalStep& step = kLogicalSteps[i * 4 / page.pitch];
            SetGc(kGcRotate, step.rotate);
            SetGc(kGcEnableSetReset, step.enableSetReset);
            SetGc(kGcSetReset, step.setReset);
            SetGc(kGcBitMask, step.bitMask);
            ReadWrite(page.At(y, i), step.data);
        }
    }
    ResetPipeline();
}

// Left half: set/reset on planes 0 and 2 only, CPU data on 1 and 3. Right
// half: write mode 3 (rotated data as the bit mask) where the adapter has
// it, else the other planes from set/reset.
void MixedBand(const Page& page, uint16_t first, bool writeMode3) {
    DrawRows(page, first, page.band,
             [&](uint16_t x, uint16_t y) { return uint8_t(15 - BarColour(x, y, page.width)); });
    uint16_t half = page.pitch / 2;
    for (uint16_t y = first; y < first + page.band; ++y) {
        SetGc(kGcEnableSetReset, 0x05);
        SetGc(kGcSetReset, 0x0F);
        for (uint16_t i = 0; i < half; ++i) ReadWrite(page.At(y, i), (y & 1) ? 0xCC : 0x3C);
        if (writeMode3) {
            SetGc(kGcEnableSetReset, 0);
            SetGc(kGcMode, 3);
            SetGc(kGcRotate, 2);
            for (uint16_t i = half; i < page.pitch; ++i) {
                SetGc(kGcSetReset, uint8_t((i + y / 4) & 15));
                ReadWrite(page.At(y, i), uint8_t(0xF0 >> ((y >> 1) & 3)));
            }
            SetGc(kGcMode, 0);
            SetGc(kGcRotate, 0);
        } else {
            SetGc(kGcEnableSetReset, 0x0A);
            SetGc(kGcSetReset, 0x02);
            for (uint16_t i = half; i < page.pitch; ++i) ReadWrite(page.At(y, i), uint8_t(0x0F << (y & 3)));
        }
    }
    ResetPipeline();
}

// Colour compare against the bars band: matches painted in, by set/reset
// through the compare result as bit mask. Right half ignores plane 3.
void CompareBand(const Page& page, uint16_t source, uint16_t first) {
    SetGc(kGcColourCompare, 5);
    SetGc(kGcEnableSetReset, 0x0F);
    for (uint16_t row = 0; row < page.band; ++row) {
        for (uint16_t i = 0; i < page.pitch; ++i) {
            bool right = i >= page.pitch / 2;
            SetGc(kGcMode, kReadMode1);
            SetGc(kGcColourDontCare, right ? 0x07 : 0x0F);
            uint8_t match = PeekByte(kVideo, page.At(uint16_t(source + row), i));
            SetGc(kGcSetReset, right ? 14 : 15);
            SetGc(kGcBitMask, match);
            ReadWrite(page.At(uint16_t(first + row), i), 0);
        }
    }
    SetGc(kGcColourCompare, 0);
    ResetPipeline();
}

// Read map select: plane q of the bars band lands in plane q+1, per quarter.
void PlaneMoveBand(const Page& page, uint16_t source, uint16_t first) {
    for (uint16_t row = 0; row < page.band; ++row) {
        for (uint16_t i = 0; i < page.pitch; ++i) {
            uint8_t q = uint8_t(i * 4 / page.pitch);
            SetGc(kGcReadMap, q);
            uint8_t bits = PeekByte(kVideo, page.At(uint16_t(source + row), i));
            SetPlanes(uint8_t(1 << ((q + 1) & 3)));
            PokeByte(kVideo, page.At(uint16_t(first + row), i), bits);
        }
    }
    ResetPipeline();
}

// Write mode 1: the latches of each source byte into the target, `shift`
// bytes to the right.
void LatchCopy(const Page& from, uint16_t source, const Page& to, uint16_t first, uint16_t rows,
               uint16_t shift) {
    SetGc(kGcMode, 1);
    for (uint16_t row = 0; row < rows; ++row)
        for (uint16_t i = 0; i + shift < from.pitch; ++i) {
            PeekByte(kVideo, from.At(uint16_t(source + row), i));
            PokeByte(kVideo, to.At(uint16_t(first + row), uint16_t(i + shift)), 0);
        }
    ResetPipeline();
}
}  // namespace

void DrawPlanar(const ModeInfo& mode) {
    Page page0{mode.width, uint16_t(mode.width / 8), uint16_t(mode.height / 8), 0};
    drawnPlanes = mode.planes;
    ResetPipeline();
    uint16_t b = page0.band;
    BarsBand(page0, 0);
    SetResetBand(page0, b);
    WriteMode2Band(page0, uint16_t(2 * b));
    LogicalBand(page0, uint16_t(3 * b));
    MixedBand(page0, uint16_t(4 * b), mode.writeMode3);
    CompareBand(page0, 0, uint16_t(5 * b));
    PlaneMoveBand(page0, 0, uint16_t(6 * b));
    if (mode.pages < 2) {
        LatchCopy(page0, 0, page0, uint16_t(7 * b), b, 1);
        return;
    }
    // Page 1 is what shows: bands 0-6 copied whole from page 0, band 7 the
    // bars of page 0 shifted; page 0's band 7 stays black.
    Page page1 = page0;
    page1.base = mode.pageBytes;
    LatchCopy(page0, 0, page1, 0, uint16_t(7 * b), 0);
    LatchCopy(page0, 0, page1, uint16_t(7 * b), b, 1);
    Video(0x0501);
}

}  // namespace gfx
