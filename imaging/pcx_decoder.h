// Decoding ZSoft PCX pictures onto a screen. Hardware-free: the file comes
// through ReadSource/SeekSource and the rows leave through PutScreenRow,
// which the DOS side implements per memory model (and host tests in memory).
#pragma once
#include <stdint.h>
#include "display_types.h"

constexpr uint16_t kPcxHeaderBytes = 128;
constexpr uint16_t kEndPaletteBytes = 768;
constexpr uint8_t kEndPaletteMarker = 0x0C;

constexpr int16_t kDecodeOk = 0;
constexpr int16_t kDecodeNoRoom = -2;     // the work area cannot hold the rows
constexpr int16_t kDecodeDataEnded = -3;  // read failure, or the file ended early
constexpr int16_t kDecodeNotPcx = -5;     // short header, no 0Ah, or an unreadable layout

// --- supplied by the side that owns files ---
// Bytes read (0 at the end of the file), or -1 when the read failed.
int16_t ReadSource(int16_t handle, uint8_t* to, uint16_t count);
// origin 0: from the start, 2: from the end. false when refused.
bool SeekSource(int16_t handle, int32_t offset, uint8_t origin);

// --- supplied by the side that owns the screen ---
// Writes `count` bytes into each plane of screen row y from byte xByte on;
// plane p's bytes start at data + p * planeStride. Only called with rows
// and bytes inside the screen.
void PutScreenRow(uint16_t y, uint16_t xByte, const uint8_t* data, uint16_t count,
                  uint16_t planeStride);

struct PictureFormat {
    uint16_t width, height;  // the picture's own size
    uint16_t bytesPerLine;   // of one plane
    uint8_t bitsPerPixel, planes;
    uint8_t version;
    bool uncompressed;       // encoding byte 0
};

// false when the header is not one this kit can draw: a layout other than
// 1 bit x 1-4 planes, 2 or 4 bits x 1, 8 bits x 1, 3 or 4 planes; bytes per
// line 0; Xmin > Xmax or Ymin > Ymax.
bool ReadPictureFormat(const uint8_t* header, PictureFormat& format);

constexpr bool IsTrueColour(const PictureFormat& f) { return f.bitsPerPixel == 8 && f.planes >= 3; }
// Bits of a pixel's palette index (true colour: 24).
constexpr uint8_t IndexBits(const PictureFormat& f) {
    return IsTrueColour(f) ? 24 : uint8_t(f.bitsPerPixel * f.planes);
}

// The run-length decoder over a read buffer.
struct Decoder {
    int16_t handle;
    uint8_t* buffer;
    uint16_t capacity;
    uint16_t at, end;  // unread bytes: buffer[at, end)
    uint8_t runValue, runLeft;
    bool uncompressed;
    bool ended;   // no more bytes will come
    bool failed;  // a read failed
};

// A decoder of the data of a picture of format f (raw bytes when its
// header says so).
void StartDecoder(Decoder& d, const PictureFormat& f, int16_t handle, uint8_t* buffer,
                  uint16_t capacity);
// Decodes `count` bytes of the stream into `out`; returns how many came
// before the data ended. `out` must have kExpandSlack bytes of room past
// them: runs are stored four bytes at a time, and the part of a run that
// belongs to the next row is written there too (and carried).
constexpr uint16_t kExpandSlack = 68;
uint16_t Expand(Decoder& d, uint8_t* out, uint16_t count);

// What a row keeps: `keep` bytes of each of the first `planes` planes,
// plane p at p * stride.
struct RowLayout {
    uint16_t keep, stride;
    uint8_t planes;
};
// Reads one picture row into line as `kept` says, the rest of the row
// dropped; false when the data ended first. With stride = bytes per line and
// every plane kept, the line is decoded as one stream; line needs
// kExpandSlack bytes of room past the last plane.
bool ReadRow(Decoder& d, const PictureFormat& f, const RowLayout& kept, uint8_t* line);
// The pixels of a row that are read: the picture's, at most `most`, and
// no more than its lines hold.
uint16_t ColumnsRead(const PictureFormat& f, uint16_t most);
// The bytes of each plane that hold `columns` pixels (under 8192, as
// every screen row is).
uint16_t BytesKept(const PictureFormat& f, uint16_t columns);
// The stride for ReadRow: the whole line when every plane is kept, the
// line holds little more than what is kept, and no planes of zeros follow
// the picture's own.
uint16_t RowStride(const PictureFormat& f, uint8_t planes, uint16_t keep, bool zeroPlanes);
// Palette index of each of `count` pixels of a row read with ReadRow.
void UnpackIndexes(const uint8_t* line, uint16_t stride, const PictureFormat& f, uint16_t count,
                   uint8_t* indexes);

// One pass over the picture's rows (the colour count or the drawing): how
// a row is kept, where it is read to, and whether the palette indexes of its
// `columns` pixels are unpacked after.
struct RowPass {
    RowLayout layout;
    uint8_t *line, *indexes;
    uint16_t columns;
    bool unpack;
};

// Where the picture goes: the screen of the mode in effect.
struct Surface {
    uint16_t width, height;
    uint8_t bitsPerPixel, planes;
    PaletteKind palette;
};

// The format and the decoder of the picture being drawn or read for its
// colours (one at a time), at fixed addresses, which 16-bit code reaches in
// fewer bytes than the stack: for its users' ReadPicture and StartDecoder.
extern PictureFormat OpenedFormat;
extern Decoder PictureDecoder;

// Lays out a pass over the rows of a picture of format f: at most `most`
// pixels of a row, indexes unpacked unless it is true colour; zeroPlanes as
// RowStride takes it.
void LayOutPass(RowPass& pass, const PictureFormat& f, uint16_t most, bool zeroPlanes);
// The next row of a picture of format f from PictureDecoder, read and
// unpacked as the pass says; false when the data ended first.
bool ReadPassRow(const RowPass& pass, const PictureFormat& f);

// Reads the 128-byte header into `header` and its format: 0; -3 when the
// read failed; -5 when it is not a picture this kit draws.
int16_t ReadPicture(int16_t handle, uint8_t* header, PictureFormat& f);

// Reads the header and draws the picture with its upper left corner at
// (x, y), clipped to the surface. The file stands at its start. `work` holds
// the read buffer, the rows and, for a picture converted to fewer colours,
// its colour tables.
int16_t DrawPicture(int16_t handle, const Surface& surface, uint16_t x, uint16_t y,
                    uint8_t* work, uint16_t workBytes);
