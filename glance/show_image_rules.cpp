#include "show_image_rules.h"

namespace {
constexpr int16_t kTypeCount = 22;

constexpr uint32_t Types(int16_t first, int16_t last) {
    uint32_t mask = 0;
    for (int16_t t = first; t <= last; ++t) mask |= uint32_t{1} << t;
    return mask;
}
constexpr uint32_t Type(int16_t t) { return Types(t, t); }

// The types each AdapterCode shows: what its hardware can set and draw.
// Hercules pictures need the Hercules card itself; an MCGA has the VGA's
// 2- and 256-colour modes but no planes.
constexpr uint32_t kShownBy[] = {
    0,                                 // 0 not detected
    0,                                 // 1 MDA
    Type(9),                           // 2 Hercules
    Types(0, 1),                       // 3 CGA
    Type(4),                           // 4 EGA, monochrome
    Types(0, 5),                       // 5 EGA, colour
    Types(0, 8) | Types(10, 21),       // 6 VGA, monochrome display
    Types(0, 8) | Types(10, 21),       // 7 VGA, colour
    Types(0, 1) | Type(6) | Type(8),   // 8 MCGA, monochrome
    Types(0, 1) | Type(6) | Type(8),   // 9 MCGA, colour
    Types(0, 5),                       // 10 EGA, colour (second switch group)
    Types(0, 8) | Types(10, 21),       // 11 VGA, analog monochrome
};
constexpr int16_t kAdapterCodes = int16_t(sizeof kShownBy / sizeof kShownBy[0]);

// What a display must be to show a type: 0 and 1 are CGA's, 2 to 5 EGA's,
// 9 the Hercules card's, the others (6 to 8, 10 to 21 Super VGA) VGA's.
constexpr ImageVerdict Needs(int16_t type) {
    return type == 9  ? ImageVerdict::NeedsHercules
           : type < 2 ? ImageVerdict::NeedsCga
           : type < 6 ? ImageVerdict::NeedsEga
                      : ImageVerdict::NeedsVga;
}

// By ImageVerdict. Only for building the table below: the lines one after
// the other and where each starts, a byte each instead of a text view.
constexpr TextView kMessages[] = {
    Literal(""),
    Literal("This image requires a CGA screen."),
    Literal("This image requires an EGA screen."),
    Literal("This image requires a VGA screen."),
    Literal("This image requires a Hercules screen."),
    Literal("This image isn't a VALID Graphics PCX file."),
};
constexpr uint8_t kVerdicts = sizeof kMessages / sizeof kMessages[0];

constexpr uint16_t MessageBytes() {
    uint16_t bytes = 0;
    for (const TextView& m : kMessages) bytes = uint16_t(bytes + m.length);
    return bytes;
}
static_assert(MessageBytes() < 256);

struct MessageTable {
    uint8_t starts[kVerdicts + 1];
    char text[MessageBytes()];
};

constexpr MessageTable MakeMessageTable() {
    MessageTable t{};
    uint8_t at = 0;
    for (uint8_t v = 0; v < kVerdicts; ++v) {
        t.starts[v] = at;
        for (uint16_t i = 0; i < kMessages[v].length; ++i) t.text[at++] = kMessages[v][i];
    }
    t.starts[kVerdicts] = at;
    return t;
}
constexpr MessageTable kMessageTable = MakeMessageTable();
}  // namespace

ImageVerdict JudgeImageType(int16_t displayType, int16_t adapterCode) {
    // Unsigned compares: a negative value is out of range as well.
    if (uint16_t(displayType) >= kTypeCount) return ImageVerdict::NotValid;
    uint32_t shown = uint16_t(adapterCode) < kAdapterCodes ? kShownBy[adapterCode] : 0;
    return (shown >> displayType & 1) != 0 ? ImageVerdict::Show : Needs(displayType);
}

TextView VerdictMessage(ImageVerdict verdict) {
    const uint8_t* at = &kMessageTable.starts[uint8_t(verdict)];
    return TextView{kMessageTable.text + at[0], uint16_t(at[1] - at[0])};
}
