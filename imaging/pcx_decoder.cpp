#include "pcx_decoder.h"
#include "colour_reduction.h"
#include "palette.h"

namespace {

constexpr uint8_t kPcxMarker = 0x0A;
constexpr uint16_t kVersionOffset = 0x01, kEncodingOffset = 0x02, kBitsOffset = 0x03;
constexpr uint16_t kXMinOffset = 0x04, kYMinOffset = 0x06, kXMaxOffset = 0x08, kYMaxOffset = 0x0A;
constexpr uint16_t kPlanesOffset = 0x41, kBytesPerLineOffset = 0x42;
constexpr uint8_t kRunFlags = 0xC0, kRunLength = 0x3F;
constexpr uint16_t kSmallestReadBuffer = 256;
// The plane counts drawn for each pixel size, bit n for n planes: 1 bit x
// 1-4, 2 or 4 bits x 1, 8 bits x 1, 3 or 4.
constexpr uint8_t kPlaneCounts[9] = {0, 0b11110, 0b10, 0, 0b10, 0, 0, 0, 0b11010};

uint16_t Word(const uint8_t* bytes, uint16_t at) {
    return uint16_t(bytes[at] | bytes[at + 1] << 8);
}

uint16_t Smaller(uint32_t a, uint32_t b) { return uint16_t(a < b ? a : b); }

// Moves the unread bytes to the front and fills the rest; the bytes
// available afterwards.
__attribute__((always_inline)) inline uint16_t Refill(Decoder& d) {
    uint16_t left = uint16_t(d.end - d.at);
    if (d.ended) return left;
    for (uint16_t i = 0; i < left; ++i) d.buffer[i] = d.buffer[d.at + i];
    d.at = 0;
    d.end = left;
    int16_t got = ReadSource(d.handle, d.buffer + left, uint16_t(d.capacity - left));
    if (got <= 0) {
        d.ended = true;
        d.failed = got < 0;
    } else {
        d.end = uint16_t(left + got);
    }
    return d.end;
}

}  // namespace

bool ReadPictureFormat(const uint8_t* h, PictureFormat& f) {
    const uint16_t xMin = Word(h, kXMinOffset), xMax = Word(h, kXMaxOffset);
    const uint16_t yMin = Word(h, kYMinOffset), yMax = Word(h, kYMaxOffset);
    const bool ordered = xMin <= xMax && yMin <= yMax;
    f.bitsPerPixel = h[kBitsOffset];
    f.planes = h[kPlanesOffset];
    f.bytesPerLine = Word(h, kBytesPerLineOffset);
    f.version = h[kVersionOffset];
    f.uncompressed = h[kEncodingOffset] == 0;
    // 65535 wide is 65536 pixels; keep the size in 16 bits, the clipping
    // never needs more.
    f.width = uint16_t(xMax - xMin + 1);
    f.height = uint16_t(yMax - yMin + 1);
    if (f.width == 0) f.width = 0xFFFF;
    if (f.height == 0) f.height = 0xFFFF;
    if (h[0] != kPcxMarker || !ordered || f.bytesPerLine == 0) return false;
    return f.bitsPerPixel <= 8 && f.planes < 8 && (kPlaneCounts[f.bitsPerPixel] >> f.planes & 1);
}

__attribute__((noinline)) void StartDecoder(Decoder& d, const PictureFormat& f, int16_t handle,
                                           uint8_t* buffer, uint16_t capacity) {
    // Reads report their size as a positive 16-bit count.
    if (capacity > 0x7FFF) capacity = 0x7FFF;
    d = Decoder{handle, buffer, capacity, 0, 0, 0, 0, f.uncompressed, false, false};
}

namespace {

// Four bytes of which none is a run flag (both top bits set).
constexpr bool NoFlagIn(uint32_t four) { return (four & (four << 1) & 0x80808080u) == 0; }

// Decodes literals four at a time and each run at once, its value stored
// four bytes at a time into the room past the end. Stops with fewer than
// four bytes to go, past the end after a run, or after an empty run.
uint8_t* FastRow(const uint8_t*& from, uint8_t* out, uint8_t* const end) {
    const uint8_t* p = from;
    uint8_t* const lastFour = end - 4;
    while (out <= lastFour) {
        if (*p < kRunFlags) {
            uint32_t four;
            __builtin_memcpy(&four, p, 4);
            __builtin_memcpy(out, &four, 4);
            uint32_t flags = four & (four << 1) & 0x80808080u;
            if (flags == 0) {
                p += 4;
                out += 4;
                continue;
            }
            // The literals before the flag; then the run, which may start
            // up to three bytes before the end.
            uint16_t literals = uint16_t(__builtin_ctz(flags) >> 3);
            p += literals;
            out += literals;
        }
        uint16_t n = uint16_t(*p & kRunLength);
        if (n == 0) {
            p += 2;
            break;
        }
        uint32_t fill = p[1] * 0x01010101u;
        p += 2;
        uint8_t* q = out;
        out += n;
        do {
            __builtin_memcpy(q, &fill, 4);
            q += 4;
        } while (q < out);
    }
    from = p;
    return out;
}

}  // namespace

uint16_t Expand(Decoder& d, uint8_t* out, uint16_t count) {
    uint8_t* const end = out + count;
    while (out < end) {
        if (d.runLeft != 0) {
            uint16_t n = d.runLeft;
            if (n > end - out) n = uint16_t(end - out);
            __builtin_memset(out, d.runValue, n);
            out += n;
            d.runLeft = uint8_t(d.runLeft - n);
            continue;
        }
        uint16_t available = uint16_t(d.end - d.at);
        if (available < 2 && (available = Refill(d)) == 0) break;
        const uint8_t* p = d.buffer + d.at;
        if (d.uncompressed || available == 1) {
            // Raw bytes; or the last byte of the data, which must not be a flag.
            uint16_t n = available < end - out ? available : uint16_t(end - out);
            if (!d.uncompressed && *p >= kRunFlags) break;
            __builtin_memcpy(out, p, n);
            out += n;
            d.at = uint16_t(d.at + n);
            continue;
        }
        if (available >= 2 * uint16_t(end - out) + 4) {
            // The rest of the row is surely in the buffer (at most two bytes
            // a pixel, and four read ahead) and `out` has room past its end.
            // What a run writes past the end is carried to the next row.
            out = FastRow(p, out, end);
            if (out > end) {
                d.runLeft = uint8_t(out - end);
                d.runValue = p[-1];
                out = end;
            }
        }
        // Byte by byte near the end of the buffer or of the row, while a
        // flag's value byte is surely there.
        const uint8_t* const last = d.buffer + d.end - 1;
        while (out < end && p < last) {
            uint8_t b = *p;
            if (b < kRunFlags) {
                *out++ = b;
                ++p;
                continue;
            }
            uint8_t n = uint8_t(b & kRunLength);
            uint8_t value = p[1];
            p += 2;
            uint16_t room = uint16_t(end - out);
            if (n > room) {
                d.runLeft = uint8_t(n - room);
                d.runValue = value;
                n = uint8_t(room);
            }
            __builtin_memset(out, value, n);
            out += n;
        }
        d.at = uint16_t(p - d.buffer);
    }
    return uint16_t(count - (end - out));
}

// Drops `count` bytes of the stream; false when the data ended first.
__attribute__((noinline)) bool Skip(Decoder& d, uint16_t count) {
    uint8_t scratch[64 + kExpandSlack];
    while (count != 0) {
        uint16_t n = count < 64 ? count : uint16_t(64);
        if (Expand(d, scratch, n) != n) return false;
        count = uint16_t(count - n);
    }
    return true;
}

bool ReadRow(Decoder& d, const PictureFormat& f, const RowLayout& kept, uint8_t* line) {
    const uint16_t keep = kept.keep, stride = kept.stride;
    const uint8_t planes = kept.planes;
    // The whole scan line as one stream, when it is kept whole.
    if (stride == f.bytesPerLine && planes == f.planes) {
        uint16_t bytes = uint16_t(planes * stride);
        return Expand(d, line, bytes) == bytes;
    }
    // A plane past the kept ones is dropped whole; `line` stops behind the
    // last kept one.
    for (uint8_t p = 0; p < f.planes; ++p) {
        const uint16_t take = p < planes ? keep : 0;
        if (Expand(d, line, take) != take) return false;
        if (f.bytesPerLine > take && !Skip(d, uint16_t(f.bytesPerLine - take))) return false;
        if (take) line += stride;
    }
    return true;
}

uint16_t ColumnsRead(const PictureFormat& f, uint16_t most) {
    const uint16_t columns = f.width < most ? f.width : most;
    return Smaller(columns, uint32_t(f.bytesPerLine) * 8 / f.bitsPerPixel);
}

uint16_t BytesKept(const PictureFormat& f, uint16_t columns) {
    return uint16_t(uint16_t(columns * f.bitsPerPixel + 7) >> 3);
}

uint16_t RowStride(const PictureFormat& f, uint8_t planes, uint16_t keep, bool zeroPlanes) {
    // Whole when that takes no more room than planes kept apart.
    uint16_t apart = uint16_t(keep + kExpandSlack);
    return planes == f.planes && !zeroPlanes && f.bytesPerLine <= apart ? f.bytesPerLine : apart;
}

__attribute__((noinline)) void LayOutPass(RowPass& p, const PictureFormat& f, uint16_t most,
                                         bool zeroPlanes) {
    const bool trueColour = IsTrueColour(f);
    p.unpack = !trueColour;
    p.columns = ColumnsRead(f, most);
    p.layout.keep = BytesKept(f, p.columns);
    // True colour's fourth plane is alpha: dropped.
    p.layout.planes = trueColour ? 3 : f.planes;
    p.layout.stride = RowStride(f, p.layout.planes, p.layout.keep, zeroPlanes);
}

void UnpackIndexes(const uint8_t* line, uint16_t stride, const PictureFormat& f, uint16_t count,
                   uint8_t* indexes) {
    const uint8_t bits = f.bitsPerPixel;
    const uint8_t mask = uint8_t((1u << bits) - 1);
    const uint8_t indexBits = uint8_t(bits * f.planes);
    // Pixel sizes divide 8: a byte's last pixel ends at shift 0.
    uint8_t shift = uint8_t(8 - bits);
    for (uint16_t i = 0; i < count; ++i) {
        const uint8_t* q = line;
        uint8_t index = 0;
        for (uint8_t place = 0; place < indexBits; place = uint8_t(place + bits), q += stride)
            index = uint8_t(index | ((*q >> shift) & mask) << place);
        indexes[i] = index;
        if (shift == 0) {
            shift = 8;
            ++line;
        }
        shift = uint8_t(shift - bits);
    }
}

namespace {

// Packs indexes into the surface's pixels from bit `firstBit` of the output
// on (earlier bits 0): `stride` bytes a plane.
void PackIndexes(const uint8_t* indexes, uint16_t count, uint8_t firstBit, const Surface& s,
                 uint8_t* out, uint16_t stride) {
    const uint8_t bits = s.bitsPerPixel;
    const uint8_t mask = uint8_t((1u << bits) - 1);
    const uint8_t indexBits = uint8_t(bits * s.planes);
    __builtin_memset(out, 0, uint16_t(stride * s.planes));
    // Pixel sizes divide 8: a byte's last pixel ends at shift 0.
    uint8_t shift = uint8_t(8 - bits - firstBit);
    for (uint16_t i = 0; i < count; ++i) {
        uint8_t* q = out;
        const uint8_t index = indexes[i];
        for (uint8_t place = 0; place < indexBits; place = uint8_t(place + bits), q += stride)
            *q = uint8_t(*q | ((index >> place) & mask) << shift);
        if (shift == 0) {
            shift = 8;
            ++out;
        }
        shift = uint8_t(shift - bits);
    }
}

// Work area, cut from its end towards its start; the read buffer gets what
// is left.
struct Carver {
    uint8_t* base;
    uint16_t left;
    uint8_t* Take(uint16_t bytes) {
        bytes = uint16_t((bytes + 1) & ~1u);  // words stay aligned
        if (bytes > left) {
            left = 0;
            return nullptr;
        }
        left = uint16_t(left - bytes);
        return base + left;
    }
};

}  // namespace

PictureFormat OpenedFormat;
Decoder PictureDecoder;

__attribute__((noinline)) bool ReadPassRow(const RowPass& p, const PictureFormat& f) {
    if (!ReadRow(PictureDecoder, f, p.layout, p.line)) return false;
    if (p.unpack) UnpackIndexes(p.line, p.layout.stride, f, p.columns, p.indexes);
    return true;
}

int16_t ReadPicture(int16_t handle, uint8_t* header, PictureFormat& f) {
    int16_t got = ReadSource(handle, header, kPcxHeaderBytes);
    if (got < 0) return kDecodeDataEnded;
    if (got != int16_t(kPcxHeaderBytes) || !ReadPictureFormat(header, f)) return kDecodeNotPcx;
    return kDecodeOk;
}

namespace {

// The picture being drawn, at fixed addresses, which 16-bit code reaches in
// fewer bytes than the stack.
struct Drawing {
    SourceRow row;
    RowPass pass;
    uint8_t *out, *colours, *nearest;
    int16_t* errors;
    uint16_t outBytes, outStride, xByte;
    uint8_t firstBit, linePlanes, lastMask;
    bool reduce, native, invert;
    Surface surface;
};
Drawing D;

}  // namespace

int16_t DrawPicture(int16_t handle, const Surface& surface, uint16_t x, uint16_t y, uint8_t* work,
                    uint16_t workBytes) {
    if (workBytes < kPcxHeaderBytes) return kDecodeNoRoom;
    // What a drawing does not carve stays null (and its byte counts 0).
    D = Drawing{};
    D.surface = surface;
    const Surface& s = D.surface;
    uint8_t* const header = work;
    // One drawing at a time: its format, work carver and decoder at fixed
    // addresses too.
    PictureFormat& f = OpenedFormat;
    int16_t result = ReadPicture(handle, header, f);
    if (result != kDecodeOk) return result;
    if (x >= s.width || y >= s.height) return kDecodeOk;

    // Screen pixels are 1, 2 or 8 bits: x's bit within its byte stays under
    // 8 and x * bits under 16 bits (x is inside the screen).
    const uint16_t xBits = uint16_t(x * s.bitsPerPixel);
    D.xByte = uint16_t(xBits >> 3);
    D.firstBit = uint8_t(xBits & 7);
    const uint16_t below = uint16_t(s.height - y);
    const uint16_t rows = f.height < below ? f.height : below;
    D.reduce = NeedsReduction(f, s);
    D.native = !D.reduce && f.bitsPerPixel == s.bitsPerPixel &&
               (f.planes == s.planes || s.planes == 4) && D.firstBit == 0;
    // A native row goes to the screen as it is read, planes of zeros after
    // the picture's own.
    LayOutPass(D.pass, f, uint16_t(s.width - x), D.native && s.planes > f.planes);
    if (D.native) D.pass.unpack = false;
    D.linePlanes = D.native ? s.planes : D.pass.layout.planes;

    static Carver carve;
    carve = Carver{work, uint16_t(workBytes & ~1u)};
    // The picture's own colours, the dithering's palette; what the colour
    // tables are carved from is the work area, ours to write.
    const uint8_t*& source = D.row.palette;
    if (D.reduce) {
        // The colours first: choosing them decodes the picture once through
        // all the rest of the area.
        D.colours = carve.Take(kPaletteTableBytes);
        source = carve.Take(kPaletteTableBytes);
        if (!D.colours || !source) return kDecodeNoRoom;
        result = PictureColours(handle, header, f, s, D.colours, work);
        if (result != kDecodeOk) return result;
        D.nearest = carve.Take(kColourBins);
        if (D.nearest) BuildNearestTable(D.colours, TargetFor(s).count, D.nearest);
        D.errors = reinterpret_cast<int16_t*>(carve.Take(uint16_t((D.pass.columns + 2) * 6)));
        if (D.errors) __builtin_memset(D.errors, 0, uint16_t((D.pass.columns + 2) * 6));
    }
    D.pass.line = carve.Take(uint16_t(D.linePlanes * D.pass.layout.stride + kExpandSlack));
    // What goes to the screen: the line itself, or the row packed for it.
    if (D.native) {
        D.out = D.pass.line;
        D.outBytes = D.pass.layout.keep;
        D.outStride = D.pass.layout.stride;
    } else {
        D.outBytes = D.outStride = uint16_t(uint16_t(D.firstBit + D.pass.columns * s.bitsPerPixel + 7) >> 3);
        D.pass.indexes = carve.Take(D.pass.columns);
        D.out = s.bitsPerPixel == 8 ? D.pass.indexes : carve.Take(uint16_t(D.outBytes * s.planes));
    }
    if (carve.left < kSmallestReadBuffer) return kDecodeNoRoom;

    // Mono screens show 1 as white: a picture whose colour 0 is the bright
    // one is drawn inverted, so it looks as it should.
    D.invert = !D.reduce && s.bitsPerPixel * s.planes == 1 && FirstIsBrighter(header + 16);
    // Padding bits of the last byte of a plane are not part of the picture.
    const uint8_t lastBits = uint8_t((D.pass.columns * f.bitsPerPixel) & 7);
    D.lastMask = uint8_t(0xFF << ((8 - lastBits) & 7));

    // Planes of zeros after the picture's own stay so; the rest is read over.
    __builtin_memset(D.pass.line, 0, uint16_t(D.linePlanes * D.pass.layout.stride));
    Decoder& d = PictureDecoder;
    StartDecoder(d, f, handle, work, carve.left);
    D.row.first = D.pass.line;
    D.row.green = D.pass.line + D.pass.layout.stride;
    D.row.blue = D.pass.line + 2 * D.pass.layout.stride;
    // Unpacked rows are indexes; true colour comes as planes (native rows
    // have no palette to take).
    if (D.pass.unpack) D.row.first = D.pass.indexes;
    else source = nullptr;
    for (uint16_t r = 0; r < rows; ++r) {
        if (!ReadPassRow(D.pass, f)) return kDecodeDataEnded;
        if (D.native) {
            uint8_t* plane = D.pass.line;
            for (uint8_t p = 0; p < D.pass.layout.planes; ++p, plane += D.pass.layout.stride) {
                if (D.invert)
                    for (uint16_t i = 0; i < D.pass.layout.keep; ++i) plane[i] = uint8_t(~plane[i]);
                plane[D.pass.layout.keep - 1] &= D.lastMask;
            }
        } else {
            if (D.reduce) {
                DitherRow(D.row, D.pass.columns, D.colours, D.nearest, D.errors, D.pass.indexes);
            } else if (D.invert) {
                for (uint16_t i = 0; i < D.pass.columns; ++i) D.pass.indexes[i] ^= 1;
            }
            if (D.out != D.pass.indexes) PackIndexes(D.pass.indexes, D.pass.columns, D.firstBit, s, D.out, D.outBytes);
        }
        PutScreenRow(uint16_t(y + r), D.xByte, D.out, D.outBytes, D.outStride);
    }
    return kDecodeOk;
}
