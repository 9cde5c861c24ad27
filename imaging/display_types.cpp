#include "display_types.h"

constexpr TypeGeometryTable kGeometry = MakeGeometry();

namespace {

constexpr uint16_t kHeaderBytes = 128;
constexpr uint8_t kPcxMarker = 0x0A;
constexpr uint16_t kBitsOffset = 0x03, kXMinOffset = 0x04, kYMinOffset = 0x06;
constexpr uint16_t kXMaxOffset = 0x08, kYMaxOffset = 0x0A;
constexpr uint16_t kResolutionXOffset = 0x0C, kResolutionYOffset = 0x0E;
constexpr uint16_t kPlanesOffset = 0x41;

constexpr int16_t kNotPcx = -5, kNoType = -6;
constexpr int8_t kNo = -1;

// The header is little-endian, as are the PC and the hosts the tests run on:
// one load.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
uint16_t Word(const uint8_t* bytes, uint16_t at) {
    uint16_t value;
    __builtin_memcpy(&value, bytes + at, sizeof value);
    return value;
}

// What a choice asks of the header: the bits per pixel in the high nibble,
// the planes in the low one, F: any.
using Condition = uint8_t;
constexpr uint8_t kAny = 0xF;
constexpr Condition Needs(uint8_t bits, uint8_t planes) { return Condition(bits << 4 | planes); }
constexpr Condition kAlways = Needs(kAny, kAny), kBits2 = Needs(2, kAny),
                    kBits8 = Needs(8, kAny), kPlanes1 = Needs(kAny, 1), kPlanes4 = Needs(kAny, 4),
                    kMono = Needs(1, 1), kPlanes1Bits8 = Needs(8, 1);

// A rule's unused choices take no chip's type.
struct Choice {
    Condition condition = kAlways;
    int8_t type[3] = {kNo, kNo, kNo};  // by RulesChip; kNo: this chip does not take the choice
};

struct SizeRule {
    uint16_t width, height;  // height 0: any
    Choice choices[4];       // the first that holds decides
};

// The header rules, in the order they are tried.
constexpr SizeRule kRules[] = {
    {320, 0, {{kBits2, {0, 0, 0}}, {kPlanes4, {2, 2, 2}}, {kBits8, {8, 8, 8}}}},
    {640, 200, {{kPlanes1, {1, 1, 1}}, {kPlanes4, {3, 3, 3}}}},
    {640, 350, {{kMono, {4, 4, 4}}, {kPlanes4, {5, 5, 5}}, {kBits8, {11, 17, 20}}}},
    {640, 400, {{kPlanes1Bits8, {kNo, 16, 19}}, {kMono, {6, 6, 6}}, {kPlanes4, {7, 7, 7}},
                {kBits8, {12, 17, 20}}}},
    {640, 480, {{kMono, {6, 6, 6}}, {kPlanes4, {7, 7, 7}}, {kBits8, {12, 17, 20}}}},
    {720, 348, {{kAlways, {9, 9, 9}}}},
    {800, 600, {{kMono, {10, 15, 18}}, {kPlanes4, {10, 14, 18}}, {kBits8, {13, 17, 21}}}},
};

bool Holds(Condition c, uint8_t bits, uint8_t planes) {
    uint8_t need = c >> 4;
    if (need != kAny && need != bits) return false;
    need = c & 0xF;
    return need == kAny || need == planes;
}

}  // namespace

HeaderShape ShapeOfHeader(const uint8_t* header) {
    return HeaderShape{header[kBitsOffset], header[kPlanesOffset],
                       Word(header, kResolutionXOffset), Word(header, kResolutionYOffset),
                       uint16_t(Word(header, kXMaxOffset) - Word(header, kXMinOffset) + 1),
                       uint16_t(Word(header, kYMaxOffset) - Word(header, kYMinOffset) + 1)};
}

bool LooksLikePcx(const uint8_t* header, uint16_t length) {
    return length >= kHeaderBytes && header[0] == kPcxMarker;
}

int16_t TypeByRules(const uint8_t* header, uint16_t length, RulesChip chip) {
    if (!LooksLikePcx(header, length)) return kNotPcx;
    return TypeOfShape(ShapeOfHeader(header), chip);
}

int16_t TypeOfShape(const HeaderShape& s, RulesChip chip) {
    uint8_t planes = s.planes == 3 ? 4 : s.planes;
    // The resolution fields first, then the picture's own size.
    for (uint8_t pass = 0; pass < 2; ++pass) {
        uint16_t width = pass ? s.width : s.resolutionX;
        uint16_t height = pass ? s.height : s.resolutionY;
        for (const SizeRule& rule : kRules) {
            if (rule.width != width || (rule.height != 0 && rule.height != height)) continue;
            for (const Choice& choice : rule.choices) {
                if (!Holds(choice.condition, s.bitsPerPixel, planes)) continue;
                int8_t type = choice.type[uint8_t(chip)];
                if (type != kNo) return type;
            }
            break;
        }
    }
    return kNoType;
}

namespace {

constexpr uint8_t kStandardMode = 0x80;  // beside the kChip bits: the VGA/MCGA's own mode

struct DeepType {
    int8_t type;
    uint8_t need;  // kChip bit, or kStandardMode
};
// The 256-colour types, smallest screen first.
constexpr DeepType kDeepTypes[] = {
    {8, kStandardMode}, {11, kChipTseng}, {16, kChipParadise}, {19, kChipVideo7}, {12, kChipTseng},
    {17, kChipParadise}, {20, kChipVideo7}, {13, kChipTseng}, {21, kChipVideo7},
};

}  // namespace

int16_t TypeForDepth(int16_t type, uint8_t bits, uint8_t planes, uint16_t width,
                     uint16_t height, int16_t adapterCode, uint8_t chips) {
    if (type < 0 || type >= kTypeCount || bits != 8 || planes == 0 || planes == 2 || planes > 4)
        return type;
    if (Geometry(type).bitsPerPixel == 8) return type;
    // The standard 256-colour mode is always shown by a VGA or an MCGA; the
    // Super VGA ones only by a VGA with their chip.
    uint8_t shown = IsVgaAdapter(adapterCode) ? uint8_t(chips | kStandardMode)
                    : IsMcgaAdapter(adapterCode) ? kStandardMode : uint8_t(0);
    for (const DeepType& d : kDeepTypes) {
        const TypeGeometry& g = Geometry(d.type);
        if ((shown & d.need) && width <= g.width && height <= g.height) return d.type;
    }
    return type;
}
