// One fuzz input: two option bytes, then a file as GLANCE might be handed
// it. Everything of the kit that reads the file and needs no DOS runs on
// it: the header rules, the palette loading, and the decoder drawing
// through the kit's own writers and bank switches (compiled against
// host/hardware.h) into a guarded model of the display type's video memory
// and registers. The file, the palette buffers and the work area are
// exactly as large as GLANCE's, so the sanitizers catch any access outside
// them; the video models catch any write off the page.
//
// Option byte 0: mod 23, the display type 0-21 to draw into, or 22: the
// type the rules and the depth choice give on a VGA; at 23 and above an
// ET3000 instead of an ET4000. Option byte 1: bits 0-1 the work area
// (16,000 bytes as GLANCE lends it, the kit's own 2,048, or less), bits 2-3
// where the picture goes, bits 4-5 a failing read or seek, bits 6-7 the
// Super VGA chip the rules see.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "display_types.h"
#include "host_adapter.h"
#include "kit_state.h"
#include "palette.h"
#include "pcx_decoder.h"
#include "video_memory.h"
#include "video_models.h"

namespace {

constexpr int16_t kHandle = 5;
constexpr uint16_t kWorkSizes[4] = {16000, 2048, 700, 130};
constexpr uint16_t kPlaces[4][2] = {{0, 0}, {3, 1}, {101, 57}, {799, 599}};
constexpr int16_t kVgaAdapter = 7;
constexpr uint16_t kPaletteBufferBytes = 768;  // what GLANCE's buffer may receive
constexpr uint16_t kColourBytes = 768;

struct FuzzFile {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    size_t position = 0;
    int reads = 0;
    int failAtRead = -1;  // this read (from 0) fails, as a drive that stops answering
    bool seeksFail = false;
};
FuzzFile file;

// The screen being drawn, and the work area the rows must come from.
struct Screen {
    Surface surface;
    const uint8_t* work = nullptr;
    uint16_t workBytes = 0;
};
Screen target;

// Where GLANCE's work area and the kit's own buffer lie in their segments.
constexpr uint16_t kWorkOffset = 0x6000;

[[noreturn]] void Broken(const char* what, unsigned a, unsigned b) {
    std::fprintf(stderr, "kit fuzz: %s (%u, %u)\n", what, a, b);
    std::abort();
}

uint16_t Pitch(const Surface& s) { return uint16_t(uint32_t(s.width) * s.bitsPerPixel / 8); }

}  // namespace

// The kit's own way out of the decoder (video_memory.cpp, renamed for the
// fuzzer), called behind a check of what the decoder promises it.
void KitPutScreenRow(uint16_t y, uint16_t xByte, const uint8_t* data, uint16_t count, uint16_t planeStride);

KitState Kit;

int16_t ReadSource(int16_t handle, uint8_t* to, uint16_t count) {
    if (handle != kHandle) Broken("read from another handle", unsigned(handle), 0);
    if (file.reads++ == file.failAtRead) return -1;
    size_t left = file.position < file.size ? file.size - file.position : 0;
    size_t n = count < left ? count : left;
    if (n) std::memcpy(to, file.bytes + file.position, n);
    file.position += n;
    return int16_t(n);  // as DOS hands back AX
}

bool SeekSource(int16_t handle, int32_t offset, uint8_t origin) {
    if (handle != kHandle) Broken("seek on another handle", unsigned(handle), 0);
    if (file.seeksFail) return false;
    int64_t base = origin == 2 ? int64_t(file.size) : 0;
    if (origin != 0 && origin != 2) Broken("seek from an unknown origin", origin, 0);
    if (base + offset < 0) return false;  // DOS refuses a position before the start
    file.position = size_t(base + offset);
    return true;
}

void PutScreenRow(uint16_t y, uint16_t xByte, const uint8_t* data, uint16_t count, uint16_t planeStride) {
    const Surface& s = target.surface;
    if (y >= s.height) Broken("row below the screen", y, s.height);
    if (uint32_t(xByte) + count > Pitch(s)) Broken("bytes right of the screen", xByte, count);
    const uint8_t* last = data + uint32_t(s.planes - 1) * planeStride + count;
    if (count && (data < target.work || last > target.work + target.workBytes))
        Broken("row taken from outside the work area", unsigned(data - target.work), count);
    KitPutScreenRow(y, xByte, data, count, planeStride);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t pick = data[0], options = data[1];
    // The file alone, in an allocation of its own size.
    std::vector<uint8_t> bytes(data + 2, data + size);
    const uint8_t* fileBytes = bytes.data();
    const size_t fileSize = bytes.size();

    // The header rules, on exactly what a short read would hand them.
    uint8_t headerCopy[kPcxHeaderBytes] = {};
    const uint16_t headerLength = uint16_t(fileSize < kPcxHeaderBytes ? fileSize : kPcxHeaderBytes);
    std::unique_ptr<uint8_t[]> header(new uint8_t[headerLength ? headerLength : 1]);
    if (headerLength) {
        std::memcpy(header.get(), fileBytes, headerLength);
        std::memcpy(headerCopy, fileBytes, headerLength);
    }
    const RulesChip chip = RulesChip((options >> 6) % 3);
    int16_t ruled = TypeByRules(header.get(), headerLength, chip);
    if (ruled < -6 || ruled >= kTypeCount) Broken("rules gave no type", unsigned(ruled), 0);
    PictureFormat format{};
    const bool drawable = headerLength == kPcxHeaderBytes && ReadPictureFormat(headerCopy, format);
    if (ruled >= 0) {
        HeaderShape h = ShapeOfHeader(headerCopy);
        const uint8_t chips[] = {0, kChipTseng, kChipParadise, kChipVideo7};
        for (int16_t adapter : {1, 2, 3, 5, 7, 9})
            for (uint8_t c : chips) {
                int16_t t = TypeForDepth(ruled, h.bitsPerPixel, h.planes, h.width, h.height, adapter, c);
                if (t < 0 || t >= kTypeCount) Broken("depth choice gave no type", unsigned(t), unsigned(ruled));
            }
    }
    int16_t type = pick % 23;
    if (type == 22) type = ruled >= 0 ? TypeForDepth(ruled, format.bitsPerPixel, format.planes, format.width,
                                                     format.height, kVgaAdapter, kChipTseng)
                                      : 7;

    file = FuzzFile{fileBytes, fileSize};
    switch ((options >> 4) & 3) {
    case 1: file.failAtRead = 0; break;
    case 2: file.failAtRead = 2; break;
    case 3: file.seeksFail = true; break;
    default: break;
    }

    // The palette, into buffers of exactly the size the kit may fill.
    const TypeGeometry& g = Geometry(type);
    if (drawable) {
        std::unique_ptr<uint8_t[]> colours(new uint8_t[kColourBytes]);
        std::unique_ptr<uint8_t[]> palette(new uint8_t[kPaletteBufferBytes]);
        bool found = format.bitsPerPixel == 8 && ReadEndPalette(kHandle, colours.get());
        SourceColours(headerCopy, format, found, colours.get());
        uint16_t count = g.palette == PaletteKind::Vga256 ? 256 : 16;
        uint16_t written = EncodePalette(g.palette, g.height, headerCopy, colours.get(), count, palette.get());
        if (written > kPaletteBufferBytes) Broken("palette longer than its buffer", written, 0);
    }

    // The picture, into page 1 where the type has pages, else its one page,
    // as DrawImageFile does it.
    static std::unique_ptr<fuzzkit::GuardedVideo> videos[kTypeCount];
    const fuzzkit::VideoShape& shape = fuzzkit::ShapeOf(type);
    const uint8_t page = shape.pageSize ? 1 : 0;
    if (!videos[type]) videos[type] = std::make_unique<fuzzkit::GuardedVideo>(shape, page);
    const bool et3000 = pick / 23 % 2 == 1;
    hostadapter::Attach(*videos[type], shape, hostadapter::ChipOf(type, et3000));
    Kit = KitState{};
    Kit.selected = Kit.shown = type;
    Kit.et3000 = et3000;
    const uint16_t workBytes = kWorkSizes[options & 3];
    uint8_t* work = hostadapter::ProgramArea(kWorkOffset, workBytes);
    target = Screen{Surface{g.width, g.height, g.bitsPerPixel, g.planes, g.palette}, work, workBytes};
    file.position = 0;
    file.reads = 0;
    const uint16_t* place = kPlaces[(options >> 2) & 3];
    BeginDrawing(type, page);
    int16_t result = DrawPicture(kHandle, target.surface, place[0], place[1], work, workBytes);
    EndDrawing();
    if (result != kDecodeOk && result != kDecodeNoRoom && result != kDecodeDataEnded && result != kDecodeNotPcx)
        Broken("a result the kit does not name", unsigned(result), 0);
    return 0;
}
