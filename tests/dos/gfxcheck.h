// The graphics cross-check program: one fixed picture per mode, drawn through
// the adapter's registers, so that the same picture must come out of every
// machine that models the adapter rightly.
#pragma once
#include <stdint.h>
#include "hardware.h"
#include "registers.h"

namespace gfx {

enum class Family : uint8_t { Cga4, Cga2, Planar, Packed, Hercules };
enum class Chip : uint8_t { None, Tseng, Paradise };

struct ModeInfo {
    const char* name;     // as typed on the command line
    uint8_t biosMode;     // INT 10h AH=00h number (Hercules: none)
    Family family;
    Chip chip;
    uint16_t width, height;
    uint16_t pageBytes;   // one plane of one page; 0 where a single page
    uint8_t pages;        // pages drawn (the last one is shown)
    bool writeMode3;      // VGA-class modes only: EGA has write modes 0-2
    uint8_t planes = 0x0F;  // the planes the picture is drawn in
};

// Ports and register indexes.
constexpr uint16_t kSequencer = 0x3C4;
constexpr uint16_t kGraphics = 0x3CE;
constexpr uint16_t kTsengBank = 0x3CD;
constexpr uint8_t kSeqMapMask = 0x02;
constexpr uint8_t kGcSetReset = 0x00, kGcEnableSetReset = 0x01, kGcColourCompare = 0x02,
                  kGcRotate = 0x03, kGcReadMap = 0x04, kGcMode = 0x05,
                  kGcColourDontCare = 0x07, kGcBitMask = 0x08;
constexpr uint8_t kGcParadiseBank = 0x09, kGcParadiseLock = 0x0F;
constexpr uint8_t kParadiseUnlocked = 0x05;
constexpr uint8_t kFunctionAnd = 0x08, kFunctionOr = 0x10, kFunctionXor = 0x18;

inline void SetIndexed(uint16_t port, uint8_t index, uint8_t value) {
    OutByte(port, index);
    OutByte(uint16_t(port + 1), value);
}
inline void SetGc(uint8_t index, uint8_t value) { SetIndexed(kGraphics, index, value); }
inline void SetMapMask(uint8_t planes) { SetIndexed(kSequencer, kSeqMapMask, planes); }

inline Registers Video(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    Registers regs;
    regs.ax = ax;
    regs.bx = bx;
    regs.cx = cx;
    regs.dx = dx;
    regs.es = DataSegment();
    CallInterrupt(0x10, regs);
    return regs;
}

inline uint16_t Near(const void* p) { return uint16_t(reinterpret_cast<uintptr_t>(p)); }

// One scan line of pixels, one byte a pixel, for the modes up to 800 wide.
extern uint8_t pixelRow[800];

// The Tseng chip found by its bank register read-back.
enum class TsengKind : uint8_t { Unknown, Et3000, Et4000 };
TsengKind DetectTseng();
bool ParadisePresent();

void DrawCga(const ModeInfo& mode);
void DrawHercules();
void LeaveHercules();
void DrawPlanar(const ModeInfo& mode);
void DrawPacked(const ModeInfo& mode, TsengKind tseng);

}  // namespace gfx
