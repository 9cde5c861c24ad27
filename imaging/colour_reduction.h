// Showing a picture in fewer colours than it has: the colours it is shown
// in (fixed for some screens, chosen for the picture on others) and
// error-diffusion dithering of its rows onto them.
#pragma once
#include <stdint.h>
#include "pcx_decoder.h"

constexpr uint16_t kColourBins = 4096;  // 4 bits a channel
constexpr uint16_t kHistogramBytes = kColourBins * 2;
constexpr uint16_t kPaletteTableBytes = 256 * 3;

// A picture is converted when its indexes (or true colour) do not fit the
// surface's pixels as they are.
bool NeedsReduction(const PictureFormat& f, const Surface& s);

// How many colours the surface shows a converted picture in, and whether
// they are chosen for the picture (else fixed: black and white, the 16 RGBI
// colours of the 200-line EGA modes, CGA palette 1).
struct Target {
    uint16_t count;
    bool chosen;
};
Target TargetFor(const Surface& s);

// The colours, as the screen will show them (8 bits a channel), into
// `colours` (3 x count bytes). A chosen palette comes from the colours of the
// picture's first 800 x 600 pixels: the file (standing just behind its
// header) is decoded once for them with the work area given, and is left
// wherever the decoding ended. `source`: the picture's own colours for its
// indexes (unused for true colour).
int16_t TargetColours(int16_t handle, const PictureFormat& f, const Surface& s,
                      const uint8_t* source, uint8_t* colours, uint8_t* work,
                      uint16_t workBytes);

// The colours a picture is shown in on a surface (8 bits a channel): its own
// (the end palette, grey levels, the header's or the default 16), or for a
// converted picture the target colours, with its own in the 768 bytes just
// before `colours` (768 bytes too), and the work area from `work` up to
// them. What LoadImagePalette loads and DrawPicture draws with. The file
// stands behind the header (`header` holds it) and is put back there.
int16_t PictureColours(int16_t handle, const uint8_t* header, const PictureFormat& f,
                       const Surface& s, uint8_t* colours, uint8_t* work);

// Work bytes TargetColours needs besides `colours`, `source` and a read
// buffer of at least 256 bytes.
uint16_t ChoiceWorkBytes(const PictureFormat& f, const Surface& s);

// For the drawing: the nearest of `count` colours for each colour bin.
void BuildNearestTable(const uint8_t* colours, uint16_t count, uint8_t* table);

// One row of pixels to convert: either indexes with the colours they stand
// for (palette, 3 bytes each), or the red, green and blue planes of true
// colour (palette nullptr).
struct SourceRow {
    const uint8_t* first;  // indexes, or red
    const uint8_t* green;
    const uint8_t* blue;
    const uint8_t* palette;
};

// Dithers `width` pixels into indexes of the colours. `errors` holds
// (width + 2) x 3 16-bit values, zeroed before the first row and carried
// from row to row.
void DitherRow(const SourceRow& row, uint16_t width, const uint8_t* colours,
               const uint8_t* nearest, int16_t* errors, uint8_t* indexes);
