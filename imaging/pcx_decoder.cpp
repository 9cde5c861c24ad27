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

uint16_t Word(const uint8_t* bytes, uint16_t at) {
    return uint16_t(bytes[at] | bytes[at + 1] << 8);
}

uint16_t Smaller(uint32_t a, uint32_t b) { return uint16_t(a < b ? a : b); }

// Moves the unread bytes to the front and fills the rest; the bytes
// available afterwards.
uint16_t Refill(Decoder& d) {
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
    uint16_t xMin = Word(h, kXMinOffset), xMax = Word(h, kXMaxOffset);
    uint16_t yMin = Word(h, kYMinOffset), yMax = Word(h, kYMaxOffset);
    f.bitsPerPixel = h[kBitsOffset];
    f.planes = h[kPlanesOffset];
    f.bytesPerLine = Word(h, kBytesPerLineOffset);
    f.version = h[kVersionOffset];
    f.uncompressed = h[kEncodingOffset] == 0;
    // 65535 wide is 65536 pixels; keep the size in 16 bits, the clipping
    // never needs more.
    f.width = uint16_t(xMax - xMin) == 0xFFFF ? 0xFFFF : uint16_t(xMax - xMin + 1);
    f.height = uint16_t(yMax - yMin) == 0xFFFF ? 0xFFFF : uint16_t(yMax - yMin + 1);
    if (h[0] != kPcxMarker || xMin > xMax || yMin > yMax || f.bytesPerLine == 0) return false;
    switch (f.bitsPerPixel) {
        case 1: return f.planes >= 1 && f.planes <= 4;
        case 2:
        case 4: return f.planes == 1;
        case 8: return f.planes == 1 || f.planes == 3 || f.planes == 4;
        default: return false;
    }
}

void StartDecoder(Decoder& d, int16_t handle, uint8_t* buffer, uint16_t capacity,
                  bool uncompressed) {
    d = Decoder{handle, buffer, capacity, 0, 0, 0, 0, uncompressed, false, false};
}

uint16_t Expand(Decoder& d, uint8_t* out, uint16_t count) {
    uint16_t left = count;
    while (left != 0) {
        if (d.runLeft != 0) {
            uint16_t n = d.runLeft < left ? d.runLeft : left;
            if (out) {
                __builtin_memset(out, d.runValue, n);
                out += n;
            }
            d.runLeft = uint8_t(d.runLeft - n);
            left = uint16_t(left - n);
            continue;
        }
        uint16_t available = uint16_t(d.end - d.at);
        if (available < 2 && (available = Refill(d)) == 0) break;
        const uint8_t* from = d.buffer + d.at;
        uint16_t n = available < left ? available : left;
        if (d.uncompressed) {
            if (out) {
                __builtin_memcpy(out, from, n);
                out += n;
            }
        } else if (*from >= kRunFlags) {
            if (available < 2) break;  // a run flag with no value: the data ended
            d.runLeft = uint8_t(*from & kRunLength);
            d.runValue = from[1];
            d.at = uint16_t(d.at + 2);
            continue;
        } else {
            // Literal bytes up to the next run flag, four at a time while
            // none of the four has both top bits set.
            const uint8_t* stop = from + n;
            const uint8_t* p = from;
            if (out) {
                while (stop - p >= 4) {
                    uint32_t four;
                    __builtin_memcpy(&four, p, 4);
                    if (four & (four << 1) & 0x80808080u) break;
                    __builtin_memcpy(out, &four, 4);
                    out += 4;
                    p += 4;
                }
                while (p < stop && *p < kRunFlags) *out++ = *p++;
            } else {
                while (p < stop && *p < kRunFlags) ++p;
            }
            n = uint16_t(p - from);
        }
        d.at = uint16_t(d.at + n);
        left = uint16_t(left - n);
    }
    return uint16_t(count - left);
}

bool ReadRow(Decoder& d, const PictureFormat& f, uint8_t planes, uint16_t keep, uint8_t* line) {
    for (uint8_t p = 0; p < f.planes; ++p) {
        uint8_t* to = p < planes ? line + p * keep : nullptr;
        uint16_t want = to ? keep : f.bytesPerLine;
        if (Expand(d, to, want) != want) return false;
        if (to && f.bytesPerLine > keep) {
            uint16_t skip = uint16_t(f.bytesPerLine - keep);
            if (Expand(d, nullptr, skip) != skip) return false;
        }
    }
    return true;
}

void UnpackIndexes(const uint8_t* line, uint16_t keep, const PictureFormat& f, uint16_t count,
                   uint8_t* indexes) {
    const uint8_t bits = f.bitsPerPixel;
    const uint8_t mask = uint8_t((1u << bits) - 1);
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t bit = uint16_t(i * bits);
        uint8_t shift = uint8_t(8 - bits - (bit & 7));
        uint8_t index = 0;
        for (uint8_t p = 0; p < f.planes; ++p)
            index = uint8_t(index | ((line[p * keep + (bit >> 3)] >> shift) & mask) << (p * bits));
        indexes[i] = index;
    }
}

namespace {

// Packs indexes into the surface's pixels from pixel `first` of the output
// on (earlier pixels 0): `stride` bytes a plane.
void PackIndexes(const uint8_t* indexes, uint16_t count, uint16_t first, const Surface& s,
                 uint8_t* out, uint16_t stride) {
    const uint8_t bits = s.bitsPerPixel;
    const uint8_t mask = uint8_t((1u << bits) - 1);
    __builtin_memset(out, 0, uint16_t(stride * s.planes));
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t bit = uint16_t((first + i) * bits);
        uint8_t shift = uint8_t(8 - bits - (bit & 7));
        uint8_t index = indexes[i];
        for (uint8_t p = 0; p < s.planes; ++p) {
            out[p * stride + (bit >> 3)] |= uint8_t(((index >> (p * bits)) & mask) << shift);
        }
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

int16_t DrawPicture(int16_t handle, const Surface& s, uint16_t x, uint16_t y, uint8_t* work,
                    uint16_t workBytes) {
    if (workBytes < kPcxHeaderBytes) return kDecodeNoRoom;
    uint8_t* const header = work;
    int16_t got = ReadSource(handle, header, kPcxHeaderBytes);
    if (got < 0) return kDecodeDataEnded;
    PictureFormat f;
    if (got != int16_t(kPcxHeaderBytes) || !ReadPictureFormat(header, f)) return kDecodeNotPcx;
    if (x >= s.width || y >= s.height) return kDecodeOk;

    const uint8_t perByte = uint8_t(8 / s.bitsPerPixel);
    uint16_t columns = Smaller(Smaller(f.width, s.width - x),
                               uint32_t(f.bytesPerLine) * 8 / f.bitsPerPixel);
    const uint16_t rows = Smaller(f.height, s.height - y);
    const uint16_t keep = uint16_t((uint32_t(columns) * f.bitsPerPixel + 7) / 8);
    const bool reduce = NeedsReduction(f, s);
    const bool native = !reduce && f.bitsPerPixel == s.bitsPerPixel &&
                        (f.planes == s.planes || s.planes == 4) && x % perByte == 0;
    // True colour's fourth plane is alpha: dropped.
    const uint8_t keptPlanes = IsTrueColour(f) ? 3 : f.planes;
    const uint8_t linePlanes = native ? s.planes : keptPlanes;

    Carver carve{work, uint16_t(workBytes & ~1u)};
    uint8_t *colours = nullptr, *source = nullptr, *nearest = nullptr;
    if (reduce) {
        // The colours first: the choice of colours decodes the picture once
        // through all the rest of the area.
        colours = carve.Take(kPaletteTableBytes);
        source = carve.Take(kPaletteTableBytes);
        if (carve.left < ChoiceWorkBytes(f, s) + kSmallestReadBuffer) return kDecodeNoRoom;
        if (!IsTrueColour(f)) {
            bool found = f.bitsPerPixel == 8 && ReadEndPalette(handle, source);
            SourceColours(header, f, found, source);
        }
        if (!SeekSource(handle, kPcxHeaderBytes, 0)) return kDecodeDataEnded;
        int16_t result = TargetColours(handle, f, s, source, colours, work, carve.left);
        if (result != kDecodeOk) return result;
        if (!SeekSource(handle, kPcxHeaderBytes, 0)) return kDecodeDataEnded;
        nearest = carve.Take(kColourBins);
        if (nearest) BuildNearestTable(colours, TargetFor(s).count, nearest);
    }
    int16_t* errors = reduce ? reinterpret_cast<int16_t*>(carve.Take(uint16_t((columns + 2) * 6)))
                             : nullptr;
    if (errors) __builtin_memset(errors, 0, uint16_t((columns + 2) * 6));
    uint8_t* line = carve.Take(uint16_t(linePlanes * keep));
    uint8_t* indexes = nullptr;
    uint8_t* out = nullptr;
    uint16_t outBytes = 0;
    if (!native) {
        outBytes = uint16_t((x % perByte + columns + perByte - 1) / perByte);
        indexes = carve.Take(columns);
        out = s.bitsPerPixel == 8 ? indexes : carve.Take(uint16_t(outBytes * s.planes));
    }
    if (carve.left < kSmallestReadBuffer) return kDecodeNoRoom;

    // Mono screens show 1 as white: a picture whose colour 0 is the bright
    // one is drawn inverted, so it looks as it should.
    const bool invert = !reduce && s.bitsPerPixel * s.planes == 1 &&
                        header[16] + header[17] + header[18] > header[19] + header[20] + header[21];
    // Padding bits of the last byte of a plane are not part of the picture.
    const uint8_t lastBits = uint8_t((columns * f.bitsPerPixel) & 7);
    const uint8_t lastMask = lastBits ? uint8_t(0xFF << (8 - lastBits)) : uint8_t(0xFF);

    if (linePlanes > keptPlanes) __builtin_memset(line, 0, uint16_t(linePlanes * keep));
    Decoder d;
    StartDecoder(d, handle, work, carve.left, f.uncompressed);
    const SourceRow row{line, line + keep, line + 2 * keep, IsTrueColour(f) ? nullptr : source};
    for (uint16_t r = 0; r < rows; ++r) {
        if (!ReadRow(d, f, keptPlanes, keep, line)) return kDecodeDataEnded;
        if (native) {
            for (uint8_t p = 0; p < keptPlanes; ++p) {
                uint8_t* plane = line + p * keep;
                if (invert)
                    for (uint16_t i = 0; i < keep; ++i) plane[i] = uint8_t(~plane[i]);
                plane[keep - 1] &= lastMask;
            }
            PutScreenRow(uint16_t(y + r), uint16_t(x / perByte), line, keep, keep);
            continue;
        }
        if (reduce) {
            if (!IsTrueColour(f)) UnpackIndexes(line, keep, f, columns, indexes);
            SourceRow from = row;
            if (!IsTrueColour(f)) from.first = indexes;
            DitherRow(from, columns, colours, nearest, errors, indexes);
        } else {
            UnpackIndexes(line, keep, f, columns, indexes);
            if (invert)
                for (uint16_t i = 0; i < columns; ++i) indexes[i] ^= 1;
        }
        if (out != indexes) PackIndexes(indexes, columns, x % perByte, s, out, outBytes);
        PutScreenRow(uint16_t(y + r), uint16_t(x / perByte), out, outBytes, outBytes);
    }
    return kDecodeOk;
}
