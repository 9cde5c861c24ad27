// Drawing rows into video memory: one writer for every memory model, its
// steps (interleaved banks, planes, the Super VGA window) taken from the
// page's DrawTarget, behind PutScreenRow (the decoder's way out).
#pragma once
#include <stdint.h>
#include "display_types.h"

// The page being drawn.
struct DrawTarget {
    MemoryModel model;
    uint8_t planes;
    uint8_t interleave;  // rows spread over 1 << interleave banks of 8 KB
    uint16_t segment;
    uint16_t base;   // page start within the segment
    uint16_t pitch;  // bytes a row (of one plane)
};
extern DrawTarget Target;

// Sets up Target and the adapter's write path for drawing a page of the
// shown type; EndDrawing puts the write path back as the BIOS left it.
void BeginDrawing(int16_t type, uint16_t page);
void EndDrawing();

// Each Super VGA chip: its 64 KB bank for reading and writing, and what it
// needs after a mode set.
void TsengBank(uint8_t bank);
void ParadiseBank(uint8_t bank);
void Video7Bank(uint8_t bank);
void ParadiseAfterModeSet();
void Video7AfterModeSet();
// Tells ET3000 from ET4000 by reading the segment register back; kChipTseng
// when one answers, else 0.
uint8_t ProbeTseng();
