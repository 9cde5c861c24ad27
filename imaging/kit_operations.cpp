// The operations GLANCE calls, over the portable core.
#include "adapter.h"
#include "colour_reduction.h"
#include "imaging_kit.h"
#include "interrupt_call.h"
#include "kit_state.h"
#include "palette.h"
#include "pcx_decoder.h"
#include "video_memory.h"

KitState Kit;

namespace {

constexpr uint16_t kSetPaletteRegisters = 0x1002, kSetDacBlock = 0x1012, kCgaColours = 0x0B00;
constexpr uint8_t kCgaBackground = 0x00, kCgaPalette = 0x01;
constexpr int16_t kCgaAdapter = 3;

// Attribute registers 0-15 as themselves (and the border black), so that
// colour n shows DAC entry n.
constexpr uint8_t kIdentityAttributes[17] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0};

__attribute__((always_inline)) inline void UseWork() {
    if (Kit.work) return;
    Kit.work = KitOwnBuffer();
    Kit.workBytes = kOwnBufferBytes;
}

// Opens the picture and runs `body` on it under one critical-error guard,
// then closes it: what body returns, or kImageCannotOpen.
using PictureBody = int16_t (*)(int16_t handle, void* args);
int16_t OnPicture(TextView fileName, PictureBody body, void* args) {
    UseWork();
    int16_t handle = OpenPicture(fileName);
    if (handle < 0) return kImageCannotOpen;
    CriticalErrorGuard guard;
    Kit.guard = &guard;
    int16_t result = body(handle, args);
    Kit.guard = nullptr;
    ClosePicture(handle);
    return result;
}

// The surface of the operation's type, at a fixed address for its body.
Surface OperationSurface;

void UseSurfaceOf(int16_t type) {
    const TypeGeometry& g = Geometry(type);
    OperationSurface = Surface{g.width, g.height, g.bitsPerPixel, g.planes, g.palette};
}


}  // namespace

int16_t AttachWorkBuffer(uint8_t* area, uint16_t sizeBytes) {
    if (sizeBytes == 0) {
        Kit.work = nullptr;
        UseWork();
        return kImageOk;
    }
    if (sizeBytes < kOwnBufferBytes) return kImageBufferTooSmall;
    Kit.work = area;
    Kit.workBytes = sizeBytes;
    return kImageOk;
}

int16_t QueryImageType(TextView fileName) {
    Kit.queried = false;
    // A failed read counts as no bytes: -1 is only a file that cannot open.
    int16_t got = OnPicture(fileName, [](int16_t handle, void*) {
        int16_t read = ReadSource(handle, Kit.work, kPcxHeaderBytes);
        return read < 0 ? int16_t(0) : read;
    }, nullptr);
    if (got == kImageCannotOpen) return kImageNotPcx;
    RulesChip chip = ChipForRules();
    if (!LooksLikePcx(Kit.work, uint16_t(got))) return kImageNotPcx;
    Kit.shape = ShapeOfHeader(Kit.work);
    int16_t type = TypeOfShape(Kit.shape, chip);
    PictureFormat& format = OpenedFormat;
    Kit.queried = true;
    Kit.decodable = ReadPictureFormat(Kit.work, format);
    return type;
}

__attribute__((noinline)) int16_t TypeForDisplay(int16_t type, int16_t adapterCode) {
    if (!Kit.queried || type < 0) return type;
    if (!Kit.decodable) return kImageNotPcx;
    const HeaderShape& s = Kit.shape;
    // The query probed the chips (TypeForDepth looks at them on a VGA only).
    return TypeForDepth(type, s.bitsPerPixel, s.planes, s.width, s.height, adapterCode, Kit.chips);
}

int16_t SelectDisplayType(int16_t type) {
    if (type < 0 || type >= kTypeCount) return kImageNoType;
    Kit.selected = type;
    return kImageOk;
}

int16_t LoadImagePalette(int16_t type, TextView fileName, int16_t* paletteBuffer) {
    if (type < 0 || type >= kTypeCount) return kImageNoType;
    UseSurfaceOf(type);
    if (OperationSurface.palette == PaletteKind::None) return kImageNoPalette;
    return OnPicture(fileName, [](int16_t handle, void* paletteBuffer) {
        const Surface& s = OperationSurface;
        // The header first, the two colour tables last, the rest for
        // choosing the colours of a converted picture: the same colours the
        // drawing takes.
        uint8_t* const header = Kit.work;
        uint8_t* const colours = Kit.work + Kit.workBytes - kPaletteTableBytes;
        PictureFormat& f = OpenedFormat;
        int16_t result = ReadPicture(handle, header, f);
        if (result == kDecodeNotPcx) result = kImageReadError;  // short, or not drawable
        if (result == kImageOk)
            result = PictureColours(handle, header, f, s, colours, header + kPcxHeaderBytes);
        if (result == kImageOk)
            EncodePalette(s.palette, s.height, header, colours,
                          TargetFor(s).count,
                          static_cast<uint8_t*>(paletteBuffer));
        else if (s.bitsPerPixel == 8)
            result = kImageNoEndPalette;
        return result;
    }, paletteBuffer);
}

int16_t ApplyPalette(const int16_t* paletteBuffer) {
    int16_t type = Kit.shown >= 0 ? Kit.shown : Kit.selected;
    if (type < 0) return kImageNoPalette;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(paletteBuffer);
    uint16_t at = NearOffset(p);
    switch (Geometry(type).palette) {
        case PaletteKind::Vga256:
            VideoBiosTable(kSetDacBlock, 256, at);
            break;
        case PaletteKind::Vga16:
            VideoBiosTable(kSetPaletteRegisters, 0, NearOffset(kIdentityAttributes));
            VideoBiosTable(kSetDacBlock, 16, at);
            break;
        case PaletteKind::Ega:
            VideoBiosTable(kSetPaletteRegisters, 0, at);
            break;
        case PaletteKind::Cga4:
            VideoBios(kCgaColours, uint16_t(kCgaPalette << 8 | p[0]));
            VideoBios(kCgaColours, uint16_t(kCgaBackground << 8 | p[1]));
            break;
        case PaletteKind::Cga2:
            // Only a CGA takes this as the foreground; an EGA or VGA BIOS
            // would change other colours.
            if (DetectAdapter() == kCgaAdapter)
                VideoBios(kCgaColours, uint16_t(kCgaBackground << 8 | p[0]));
            break;
        default:
            return kImageNoPalette;
    }
    return kImageOk;
}

int16_t DrawImageFile(TextView fileName, int16_t x, int16_t y, int16_t page) {
    if (!ShownModeIsSet()) return kImageWrongMode;  // also when none is shown
    // One-page types draw every page number on the same memory.
    const TypeGeometry& g = Geometry(Kit.shown);
    if (g.pages == 1) page = 0;
    if (page < 0 || page >= g.pages) return kImageNoSuchPage;
    struct Args {
        uint16_t page, x, y;
    } args{uint16_t(page), uint16_t(x < 0 ? 0 : x), uint16_t(y < 0 ? 0 : y)};
    return OnPicture(fileName, [](int16_t handle, void* given) {
        const Args& a = *static_cast<const Args*>(given);
        BeginDrawing(Kit.shown, a.page);
        UseSurfaceOf(Kit.shown);
        int16_t result = DrawPicture(handle, OperationSurface, a.x, a.y, Kit.work, Kit.workBytes);
        EndDrawing();
        return result;
    }, &args);
}
