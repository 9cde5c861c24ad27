// Where the document lies in LEAFLET's own file. The bind tool finds this
// record in the linked program by its signature and fills it in as it
// appends the document, so that the values always agree with the file.
#pragma once
#include <stdint.h>

inline constexpr char kBoundSignature[8] = {'L', 'E', 'A', 'F', 'D', 'O', 'C', 0x1A};
inline constexpr uint32_t kUnboundTextStart = 0xFFFFFFFF;  // nothing bound yet
inline constexpr uint16_t kPageCountWidth = 4;
inline constexpr uint16_t kMaxPages = 2000;  // PageTable's entries
inline constexpr uint16_t kPageLineCount = 24;

struct BoundDocument {
    char signature[8];
    uint32_t textStart;                 // the program's length, where the document begins
    char pageCountText[kPageCountWidth];  // right-aligned decimal, e.g. "  11"
};
static_assert(sizeof(BoundDocument) == 16);
static_assert(__builtin_offsetof(BoundDocument, textStart) == 8);
static_assert(__builtin_offsetof(BoundDocument, pageCountText) == 12);
