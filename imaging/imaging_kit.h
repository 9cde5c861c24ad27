// The imaging kit: ZSoft PCX pictures and the video modes that show them.
// Results are 0 for success or one of the negative codes below.
#pragma once
#include <stdint.h>
#include "counted_string.h"

constexpr int16_t kImageOk = 0;
constexpr int16_t kImageCannotOpen = -1;
constexpr int16_t kImageBufferTooSmall = -2;
constexpr int16_t kImageReadError = -3;
constexpr int16_t kImageNotPcx = -5;
constexpr int16_t kImageNoType = -6;
constexpr int16_t kImageWrongMode = -7;
constexpr int16_t kImageNoSuchPage = -8;
constexpr int16_t kImageNoPalette = -9;
constexpr int16_t kImageNoEndPalette = -10;

constexpr int16_t kDisplayTypeCount = 22;

// DisplayType of a file by its header and the Super VGA chip found; -5 not
// a PCX file (cannot be opened, under 128 bytes, first byte not 0Ah), -6 no
// type fits.
int16_t QueryImageType(TextView fileName);

// For a picture whose depth no type of its kind holds as it is (true colour,
// 8 bits in 16-colour type): the type this display shows it in best. Other
// types come back unchanged. Call after QueryImageType on the same file.
int16_t TypeForDisplay(int16_t type, int16_t adapterCode);

// A work area for reading pictures in few DOS calls; size 0: the kit's own
// 2,048-byte buffer.
int16_t AttachWorkBuffer(uint8_t* area, uint16_t sizeBytes);

int16_t SelectDisplayType(int16_t type);

// 1: the selected type's graphics mode; 0: back to the text mode that was
// showing when graphics were switched on.
int16_t SwitchVideoMode(int16_t graphics);

int16_t LoadImagePalette(int16_t type, TextView fileName, int16_t* paletteBuffer);
int16_t ApplyPalette(const int16_t* paletteBuffer);

int16_t DrawImageFile(TextView fileName, int16_t x, int16_t y, int16_t page);
int16_t ShowDisplayPage(int16_t page);
