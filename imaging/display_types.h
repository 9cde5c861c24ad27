// The kit's display types and the rules that choose one for a picture.
// Hardware-free: the Super VGA chip and the adapter come in as arguments.
#pragma once
#include <stdint.h>

enum class PaletteKind : uint8_t { Cga4, Cga2, Ega, Vga16, Vga256, None };

// How a type's video memory is laid out (the drawing side keeps one file
// for each).
enum class MemoryModel : uint8_t { CgaInterleave, Planar, Chain4, Banked, Hercules };

// The chip the header rules look at: Tseng cannot be told from none there.
enum class RulesChip : uint8_t { TsengOrNone = 0, Paradise = 1, Video7 = 2 };

// Chips present, for the choice among the 256-colour types.
constexpr uint8_t kChipTseng = 1, kChipParadise = 2, kChipVideo7 = 4;

struct DisplayTypeRow {
    char name[21];  // padded with spaces to 20
    uint8_t biosMode;  // the Hercules row: 0, its card is switched by ports
    uint16_t width, height;
    uint8_t bitsPerPixel, planes;
    uint8_t pages;
    uint16_t pageSize;
    uint16_t segment;
    PaletteKind palette;
};

inline constexpr DisplayTypeRow kDisplayTypes[] = {
    {"CGA 320x200x4       ", 0x04, 320, 200, 2, 1, 1, 0x0000, 0xB800, PaletteKind::Cga4},
    {"CGA 640x200x2       ", 0x06, 640, 200, 1, 1, 1, 0x0000, 0xB800, PaletteKind::Cga2},
    {"EGA 320x200x16      ", 0x0D, 320, 200, 1, 4, 8, 0x2000, 0xA000, PaletteKind::Ega},
    {"EGA 640x200x16      ", 0x0E, 640, 200, 1, 4, 4, 0x4000, 0xA000, PaletteKind::Ega},
    {"EGA 640x350x2       ", 0x0F, 640, 350, 1, 1, 2, 0x8000, 0xA000, PaletteKind::None},
    {"EGA 640x350x16      ", 0x10, 640, 350, 1, 4, 2, 0x8000, 0xA000, PaletteKind::Ega},
    {"VGA 640x480x2       ", 0x11, 640, 480, 1, 1, 1, 0x0000, 0xA000, PaletteKind::None},
    {"VGA 640x480x16      ", 0x12, 640, 480, 1, 4, 1, 0x0000, 0xA000, PaletteKind::Vga16},
    {"VGA 320x200x256     ", 0x13, 320, 200, 8, 1, 1, 0x0000, 0xA000, PaletteKind::Vga256},
    {"Hercules 720x348x2  ", 0x00, 720, 348, 1, 1, 2, 0x8000, 0xB000, PaletteKind::None},
    {"Tseng 800x600x16    ", 0x29, 800, 600, 1, 4, 1, 0x0000, 0xA000, PaletteKind::Vga16},
    {"Tseng 640x350x256   ", 0x2D, 640, 350, 8, 1, 1, 0x0000, 0xA000, PaletteKind::Vga256},
    {"Tseng 640x480x256   ", 0x2E, 640, 480, 8, 1, 1, 0x0000, 0xA000, PaletteKind::Vga256},
    {"Tseng 800x600x256   ", 0x30, 800, 600, 8, 1, 1, 0x0000, 0xA000, PaletteKind::Vga256},
    {"Paradise 800x600x16 ", 0x58, 800, 600, 1, 4, 1, 0x0000, 0xA000, PaletteKind::Vga16},
    {"Paradise 800x600x2  ", 0x59, 800, 600, 1, 1, 1, 0x0000, 0xA000, PaletteKind::None},
    {"Paradise 640x400x256", 0x5E, 640, 400, 8, 1, 1, 0x0000, 0xA000, PaletteKind::Vga256},
    {"Paradise 640x480x256", 0x5F, 640, 480, 8, 1, 1, 0x0000, 0xA000, PaletteKind::Vga256},
    {"Video7 800x600x16   ", 0x16, 800, 600, 1, 4, 1, 0x0000, 0xA000, PaletteKind::Vga16},
    {"Video7 640x400x256  ", 0x1A, 640, 400, 8, 1, 1, 0x0000, 0xA000, PaletteKind::Vga256},
    {"Video7 640x480x256  ", 0x1B, 640, 480, 8, 1, 1, 0x0000, 0xA000, PaletteKind::Vga256},
    {"Video7 800x600x256  ", 0x1D, 800, 600, 8, 1, 1, 0x0000, 0xA000, PaletteKind::Vga256},
};
constexpr int16_t kTypeCount = int16_t(sizeof kDisplayTypes / sizeof kDisplayTypes[0]);
static_assert(kTypeCount == 22);

constexpr int16_t kTypeHercules = 9;
constexpr int16_t kFirstTsengType = 10, kFirstParadiseType = 14, kFirstVideo7Type = 18;
// The Video7 BIOS numbers its extended modes this far above the table's.
constexpr uint8_t kVideo7ModeOffset = 0x4C;

// What the drawing side needs of a type at run time, derived from the table
// above so that the names never reach the DOS program.
struct TypeGeometry {
    uint16_t width, height;
    uint8_t bitsPerPixel, planes;
    uint8_t biosMode;
    uint8_t pages;
    uint8_t pageSizeHigh;  // page size / 256
    uint8_t segmentHigh;   // segment / 256
    PaletteKind palette;
    MemoryModel model;
};

constexpr MemoryModel ModelOf(int16_t type, const DisplayTypeRow& row) {
    if (type == kTypeHercules) return MemoryModel::Hercules;
    if (row.segment == 0xB800) return MemoryModel::CgaInterleave;
    if (row.bitsPerPixel == 1) return MemoryModel::Planar;
    return row.width == 320 ? MemoryModel::Chain4 : MemoryModel::Banked;
}

struct TypeGeometryTable {
    TypeGeometry rows[kTypeCount];
};

constexpr TypeGeometryTable MakeGeometry() {
    TypeGeometryTable t{};
    for (int16_t i = 0; i < kTypeCount; ++i) {
        const DisplayTypeRow& r = kDisplayTypes[i];
        t.rows[i] = TypeGeometry{r.width, r.height, r.bitsPerPixel, r.planes, r.biosMode,
                                 r.pages, uint8_t(r.pageSize >> 8), uint8_t(r.segment >> 8),
                                 r.palette, ModelOf(i, r)};
    }
    return t;
}
// One definition, in display_types.cpp.
extern const TypeGeometryTable kGeometry;

inline const TypeGeometry& Geometry(int16_t type) { return kGeometry.rows[type]; }

// The picture facts the rules read from the 128-byte header.
struct HeaderShape {
    uint8_t bitsPerPixel, planes;
    uint16_t resolutionX, resolutionY;  // the header's resolution fields
    uint16_t width, height;             // Xmax - Xmin + 1, Ymax - Ymin + 1 (16 bits)
};
HeaderShape ShapeOfHeader(const uint8_t* header);

// The type for a header of `length` bytes read from the start of a file:
// -5 when it is shorter than 128 bytes or does not begin with 0Ah, -6 when
// neither pass (the resolution fields, then the picture's size) finds a type.
int16_t TypeByRules(const uint8_t* header, uint16_t length, RulesChip chip);
// Its two parts: whether there is a header, and the type of its shape.
bool LooksLikePcx(const uint8_t* header, uint16_t length);
int16_t TypeOfShape(const HeaderShape& shape, RulesChip chip);

// Adapter codes of the toolkit's detection.
constexpr bool IsVgaAdapter(int16_t code) { return code == 6 || code == 7 || code == 11; }
constexpr bool IsMcgaAdapter(int16_t code) { return code == 8 || code == 9; }

// An 8-bit picture (one plane, or true colour) whose type shows fewer than
// 256 colours goes to the smallest 256-colour type the display shows that
// holds the whole picture; without one it stays (the kit then converts it).
// `chips`: the kChip bits of the chips present.
int16_t TypeForDepth(int16_t type, uint8_t bitsPerPixel, uint8_t planes, uint16_t width,
                     uint16_t height, int16_t adapterCode, uint8_t chips);
