// Drawing rows into video memory: one writer per memory model, each in its
// own file, behind PutScreenRow (the decoder's way out).
#pragma once
#include <stdint.h>
#include "display_types.h"

// The page being drawn.
struct DrawTarget {
    MemoryModel model;
    uint8_t planes;
    uint16_t segment;
    uint16_t base;   // page start within the segment
    uint16_t pitch;  // bytes a row (of one plane)
};
extern DrawTarget Target;

// Sets up Target and the adapter's write path for drawing a page of the
// shown type; EndDrawing puts the write path back as the BIOS left it.
void BeginDrawing(int16_t type, uint16_t page);
void EndDrawing();

// Copies a row's bytes from the program's segment into video memory, four
// at a time.
void CopyToScreen(uint16_t segment, uint16_t offset, const uint8_t* data, uint16_t count);

// The writers, rows already inside the screen.
void CgaRow(uint16_t y, uint16_t xByte, const uint8_t* data, uint16_t count);
void HerculesRow(uint16_t y, uint16_t xByte, const uint8_t* data, uint16_t count);
void PlanarRow(uint16_t y, uint16_t xByte, const uint8_t* data, uint16_t count, uint16_t stride);
void Chain4Row(uint16_t y, uint16_t xByte, const uint8_t* data, uint16_t count);
void BankedRow(uint16_t y, uint16_t xByte, const uint8_t* data, uint16_t count);
void BeginPlanar();
void EndPlanar();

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
