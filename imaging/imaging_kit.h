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

// For an 8-bit picture (one plane, or true colour with 3 or 4 planes) whose
// type shows fewer colours: the smallest 256-colour type the display shows
// (AdapterCode 6, 7, 11: mode 13h and the types of the Super VGA chip
// present; 8, 9: mode 13h) that holds the whole picture. Without one the
// type stays and the kit draws the picture in that type's colours, chosen for
// it and dithered. -5 for a header no drawing reads (bits other than 1, 2,
// 4, 8; planes 0 or above 4; bytes per line 0; Xmin > Xmax). Other types come
// back unchanged. Call after QueryImageType on the same file.
int16_t TypeForDisplay(int16_t type, int16_t adapterCode);

// A work area for reading pictures in few DOS calls and for converting
// colours; size 0: the kit's own 2,048-byte buffer (KitOwnBuffer, which a
// program may define itself over memory it has anyway). -2 for sizes 1 to
// 2,047. A converted picture (true colour, or 8 bits shown in 16 or 2
// colours) needs about 16,000 bytes; with less, drawing it gives -2. The
// file names the operations take must lie outside it.
int16_t AttachWorkBuffer(uint8_t* area, uint16_t sizeBytes);

int16_t SelectDisplayType(int16_t type);

// 1: the selected type's graphics mode (a Video7 type through the Video7
// BIOS; a Super VGA type whose mode the BIOS does not set: the VGA mode of
// the same colours, 13h, 12h or 11h, the picture cut at its edge); 0: back to
// the text mode that was showing at 1 (mode 7 or 2/3, and the 8x8 font of 43
// or 50 rows). -6 when no type is selected, -7 for other arguments.
int16_t SwitchVideoMode(int16_t graphics);

// The palette for the type into the buffer in the form ApplyPalette loads;
// 0, -1 cannot open, -3 short or not a picture, -9 a type without palette,
// -10 a 256-colour type whose colours cannot be made.
int16_t LoadImagePalette(int16_t type, TextView fileName, int16_t* paletteBuffer);
int16_t ApplyPalette(const int16_t* paletteBuffer);

// Draws into the page (one-page types: every page is the screen); 0, -1, -2
// (work area too small for converting the picture), -3 read error or the
// data ended early (drawn up to there), -5 not a picture this kit draws, -7
// the mode in effect is not the one SwitchVideoMode set, -8 no such page.
int16_t DrawImageFile(TextView fileName, int16_t x, int16_t y, int16_t page);
int16_t ShowDisplayPage(int16_t page);
