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

void UseWork() {
    if (Kit.work) return;
    Kit.work = KitOwnBuffer();
    Kit.workBytes = kOwnBufferBytes;
}

Surface SurfaceOf(int16_t type) {
    const TypeGeometry& g = Geometry(type);
    return Surface{g.width, g.height, g.bitsPerPixel, g.planes, g.palette};
}

// Reads the header into the work area; 0, or the operation's result.
int16_t ReadHeader(int16_t handle, uint16_t& got) {
    int16_t n = ReadSource(handle, Kit.work, kPcxHeaderBytes);
    if (n < 0) return kImageReadError;
    got = uint16_t(n);
    return kImageOk;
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
    UseWork();
    Kit.queried = false;
    int16_t handle = OpenPicture(fileName);
    if (handle < 0) return kImageNotPcx;
    uint16_t got = 0;
    CriticalErrorGuard guard;
    Kit.guard = &guard;
    ReadHeader(handle, got);
    Kit.guard = nullptr;
    ClosePicture(handle);
    int16_t type = TypeByRules(Kit.work, got, ChipForRules());
    if (type == kImageNotPcx) return type;
    PictureFormat format;
    Kit.queried = true;
    Kit.decodable = ReadPictureFormat(Kit.work, format);
    Kit.shape = ShapeOfHeader(Kit.work);
    return type;
}

int16_t TypeForDisplay(int16_t type, int16_t adapterCode) {
    if (!Kit.queried || type < 0) return type;
    if (!Kit.decodable) return kImageNotPcx;
    const HeaderShape& s = Kit.shape;
    uint8_t chips = IsVgaAdapter(adapterCode) ? ChipsPresent() : 0;
    return TypeForDepth(type, s.bitsPerPixel, s.planes, s.width, s.height, adapterCode, chips);
}

int16_t SelectDisplayType(int16_t type) {
    if (type < 0 || type >= kTypeCount) return kImageNoType;
    Kit.selected = type;
    return kImageOk;
}

int16_t LoadImagePalette(int16_t type, TextView fileName, int16_t* paletteBuffer) {
    if (type < 0 || type >= kTypeCount) return kImageNoType;
    const Surface s = SurfaceOf(type);
    if (s.palette == PaletteKind::None) return kImageNoPalette;
    UseWork();
    int16_t handle = OpenPicture(fileName);
    if (handle < 0) return kImageCannotOpen;
    CriticalErrorGuard guard;
    Kit.guard = &guard;
    uint16_t got = 0;
    int16_t result = ReadHeader(handle, got);
    PictureFormat f;
    uint8_t* const header = Kit.work;
    uint8_t* const colours = Kit.work + Kit.workBytes - kPaletteTableBytes;
    uint8_t* const source = colours - kPaletteTableBytes;
    uint16_t count = uint16_t(1u << (s.bitsPerPixel * s.planes));
    if (result == kImageOk && got < kPcxHeaderBytes) result = kImageReadError;
    if (result == kImageOk && !ReadPictureFormat(header, f)) result = kImageNotPcx;
    if (result == kImageOk) {
        bool reduce = NeedsReduction(f, s);
        if (reduce && Kit.workBytes < 2 * kPaletteTableBytes + kPcxHeaderBytes + ChoiceWorkBytes(f, s))
            result = kImageBufferTooSmall;
        uint8_t* own = reduce ? source : colours;
        if (result == kImageOk && !IsTrueColour(f)) {
            bool found = f.bitsPerPixel == 8 && ReadEndPalette(handle, own);
            SourceColours(header, f, found, own);
        }
        if (result == kImageOk && reduce) {
            // The colours the drawing will choose, from the same pixels.
            if (!SeekSource(handle, kPcxHeaderBytes, 0)) result = kImageReadError;
            else result = TargetColours(handle, f, s, source, colours, Kit.work + kPcxHeaderBytes,
                                        uint16_t(Kit.workBytes - 2 * kPaletteTableBytes - kPcxHeaderBytes));
            if (result == kDecodeDataEnded) result = kImageReadError;
            if (s.bitsPerPixel == 8 && result != kImageOk) result = kImageNoEndPalette;
        }
        if (result == kImageOk)
            EncodePalette(s.palette, s.height, header, colours, count,
                          reinterpret_cast<uint8_t*>(paletteBuffer));
    }
    Kit.guard = nullptr;
    ClosePicture(handle);
    return result;
}

int16_t ApplyPalette(const int16_t* paletteBuffer) {
    int16_t type = Kit.shown >= 0 ? Kit.shown : Kit.selected;
    if (type < 0) return kImageNoPalette;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(paletteBuffer);
    uint16_t at = NearOffset(p);
    switch (Geometry(type).palette) {
        case PaletteKind::Vga256:
            Interrupt(0x10, kSetDacBlock, 0, 256, at);
            break;
        case PaletteKind::Vga16:
            Interrupt(0x10, kSetPaletteRegisters, 0, 0, NearOffset(kIdentityAttributes));
            Interrupt(0x10, kSetDacBlock, 0, 16, at);
            break;
        case PaletteKind::Ega:
            Interrupt(0x10, kSetPaletteRegisters, 0, 0, at);
            break;
        case PaletteKind::Cga4:
            Interrupt(0x10, kCgaColours, uint16_t(kCgaPalette << 8 | p[0]));
            Interrupt(0x10, kCgaColours, uint16_t(kCgaBackground << 8 | p[1]));
            break;
        case PaletteKind::Cga2:
            // Only a CGA takes this as the foreground; an EGA or VGA BIOS
            // would change other colours.
            if (DetectAdapter() == kCgaAdapter)
                Interrupt(0x10, kCgaColours, uint16_t(kCgaBackground << 8 | p[0]));
            break;
        default:
            return kImageNoPalette;
    }
    return kImageOk;
}

int16_t DrawImageFile(TextView fileName, int16_t x, int16_t y, int16_t page) {
    if (Kit.shown < 0 || !ShownModeIsSet()) return kImageWrongMode;
    // One-page types draw every page number on the same memory.
    const TypeGeometry& g = Geometry(Kit.shown);
    if (g.pages == 1) page = 0;
    if (page < 0 || page >= g.pages) return kImageNoSuchPage;
    UseWork();
    int16_t handle = OpenPicture(fileName);
    if (handle < 0) return kImageCannotOpen;
    CriticalErrorGuard guard;
    Kit.guard = &guard;
    BeginDrawing(Kit.shown, uint16_t(page));
    int16_t result = DrawPicture(handle, SurfaceOf(Kit.shown), uint16_t(x < 0 ? 0 : x),
                                 uint16_t(y < 0 ? 0 : y), Kit.work, Kit.workBytes);
    EndDrawing();
    Kit.guard = nullptr;
    ClosePicture(handle);
    return result;
}
