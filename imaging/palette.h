// A picture's colours and their conversion into the form each kind of
// adapter palette takes.
#pragma once
#include <stdint.h>
#include "display_types.h"
#include "pcx_decoder.h"

// The 16 colours of the EGA's default palette (the CGA's colours), 8 bits a
// channel.
extern const uint8_t kStandardColours[16 * 3];

// Reads an 8-bit picture's end palette (version 5, marker 0Ch 769 bytes
// before the end of the file) into colours (768 bytes); false when the file
// has none. The file position is left anywhere.
bool ReadEndPalette(int16_t handle, uint8_t* colours);

// The colours a picture's indexes stand for, 8 bits a channel, into
// colours (3 bytes an index, as many as the picture's indexes): an 8-bit
// picture's end palette (endPalette, read already into colours) or grey
// levels when it has none; otherwise the header's 16 triples, or the
// standard colours for a version 3 file and a header palette of one colour.
void SourceColours(const uint8_t* header, const PictureFormat& f, bool endPalette,
                   uint8_t* colours);

// The CGA's two 4-colour palettes and their bright forms as standard colour
// numbers: colours 1 to 3 of palette p (0 green/red/brown, 1
// cyan/magenta/white) at intensity i are kCgaPalettes[p * 2 + i].
extern const uint8_t kCgaPalettes[4][3];

// How a palette buffer holds each kind (what ApplyPalette loads):
//   Cga4: palette number, background | intensity << 4
//   Cga2: foreground colour
//   Ega: 16 palette registers and the border (INT 10h AX=1002h)
//   Vga16: 16 DAC entries, Vga256: 256 DAC entries (6 bits a channel)
// `colours`: count entries of 8-bit RGB as the picture should look; the
// 200-line EGA modes (height 200) take RGBI values, the 350-line ones 64-colour
// values. The CGA kinds read `header` bytes 16 and 19 when they hold ZSoft's
// CGA fields, else the nearest CGA colours. Returns the bytes written.
uint16_t EncodePalette(PaletteKind kind, uint16_t height, const uint8_t* header,
                       const uint8_t* colours, uint16_t count, uint8_t* out);

// The colour the screen shows for an 8-bit level once it went through the
// adapter's palette: the DAC's 6 bits, or the EGA's 4 levels.
constexpr uint8_t VgaLevel(uint8_t c) { return uint8_t((c >> 2) << 2 | c >> 6); }
constexpr uint8_t EgaLevel(uint8_t c) { return uint8_t((c >> 6) * 85); }
// Whether the first of two RGB colours (side by side) is the brighter, by
// the sum of its channels.
bool FirstIsBrighter(const uint8_t* twoColours);
// Nearest of the 16 standard colours.
uint8_t NearestStandardColour(const uint8_t* rgb);
