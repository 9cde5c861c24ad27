// The display-type table and the rules that choose a type from a header.
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include "display_types.h"

namespace {

// Each name says its size and colours; the numeric columns must agree.
TEST(DisplayTypeTable, NamesAgreeWithTheColumns) {
    // The index is the type number that the rules return and DrawPicture's surface is made from,
    // so t also serves for Geometry.
    for (int16_t t = 0; t < kTypeCount; ++t) {
        const DisplayTypeRow& r = kDisplayTypes[t];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(std::strlen(r.name), 20u);
        EXPECT_NE(r.name[0], ' ');
        unsigned w = 0, h = 0, colours = 0;
        // The size is looked for after the first blank, so the word before it must not contain
        // one. The blank in the scan format skips any further padding.
        const char* size = std::strchr(r.name, ' ');
        ASSERT_EQ(std::sscanf(size, " %ux%ux%u", &w, &h, &colours), 3);
        EXPECT_EQ(w, r.width);
        EXPECT_EQ(h, r.height);
        // Bits and planes multiply: 1 bit in 4 planes gives 16 colours, 8 bits in 1 plane gives
        // 256.
        EXPECT_EQ(colours, 1u << (r.bitsPerPixel * r.planes));
        // Pages fit the 64 KB window; one-page types have page size 0.
        EXPECT_LE(uint32_t(r.pages) * r.pageSize, 0x10000u);
        EXPECT_EQ(r.pages == 1, r.pageSize == 0);
        // Holds both ways: an 8-bit type has the 256-colour palette and no other type has it.
        EXPECT_EQ(r.palette == PaletteKind::Vga256, r.bitsPerPixel == 8);
        // Geometry is the table's own copy.
        EXPECT_EQ(Geometry(t).width, r.width);
        EXPECT_EQ(Geometry(t).biosMode, r.biosMode);
        // Geometry keeps only the high byte of the segment, A0h for A000h.
        EXPECT_EQ(Geometry(t).segmentHigh, r.segment >> 8);
    }
}

TEST(DisplayTypeTable, ModesSegmentsAndPalettes) {
    struct Row {
        uint8_t mode;
        uint16_t segment;
        PaletteKind palette;
        MemoryModel model;
    };
    using P = PaletteKind;
    using M = MemoryModel;
    // The position in this list is the type number, so the order matters as much as the values.
    // The numbers expected by the rule tests below refer to these rows: 7 is mode 12h and 8 is
    // mode 13h.
    constexpr Row kExpected[] = {
        {0x04, 0xB800, P::Cga4, M::CgaInterleave}, {0x06, 0xB800, P::Cga2, M::CgaInterleave},
        {0x0D, 0xA000, P::Ega, M::Planar},         {0x0E, 0xA000, P::Ega, M::Planar},
        {0x0F, 0xA000, P::None, M::Planar},        {0x10, 0xA000, P::Ega, M::Planar},
        {0x11, 0xA000, P::None, M::Planar},        {0x12, 0xA000, P::Vga16, M::Planar},
        {0x13, 0xA000, P::Vga256, M::Chain4},      {0x00, 0xB000, P::None, M::Hercules},
        {0x29, 0xA000, P::Vga16, M::Planar},       {0x2D, 0xA000, P::Vga256, M::Banked},
        {0x2E, 0xA000, P::Vga256, M::Banked},      {0x30, 0xA000, P::Vga256, M::Banked},
        {0x58, 0xA000, P::Vga16, M::Planar},       {0x59, 0xA000, P::None, M::Planar},
        {0x5E, 0xA000, P::Vga256, M::Banked},      {0x5F, 0xA000, P::Vga256, M::Banked},
        {0x16, 0xA000, P::Vga16, M::Planar},       {0x1A, 0xA000, P::Vga256, M::Banked},
        {0x1B, 0xA000, P::Vga256, M::Banked},      {0x1D, 0xA000, P::Vga256, M::Banked},
    };
    // Stops the build when a type is added without a row here; the loop below would otherwise read
    // past the end.
    static_assert(sizeof kExpected / sizeof kExpected[0] == kTypeCount);
    for (int16_t t = 0; t < kTypeCount; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(kDisplayTypes[t].biosMode, kExpected[t].mode);
        EXPECT_EQ(kDisplayTypes[t].segment, kExpected[t].segment);
        EXPECT_EQ(kDisplayTypes[t].palette, kExpected[t].palette);
        EXPECT_EQ(Geometry(t).model, kExpected[t].model);
    }
    EXPECT_EQ(kDisplayTypes[2].pages, 8);
    // A plane of 640 x 200 takes 80 * 200 = 16000 bytes, which fits in a page of 16384.
    EXPECT_EQ(kDisplayTypes[3].pageSize, 0x4000);
    EXPECT_EQ(kDisplayTypes[9].pages, 2);
}

// A bare PCX header with just the fields the rules need, the rest 0. It carries two sizes, the
// resolution fields and the picture's own, so that a test can make them disagree.
struct Header {
    uint8_t bytes[128] = {};
    Header(uint16_t resX, uint16_t resY, uint16_t w, uint16_t h, uint8_t bits, uint8_t planes) {
        bytes[0] = 0x0A;
        bytes[1] = 5;
        bytes[2] = 1;
        bytes[3] = bits;
        // Minima of 0 and inclusive maxima make the picture's own size exactly w x h.
        Put(4, 0), Put(6, 0), Put(8, uint16_t(w - 1)), Put(10, uint16_t(h - 1));
        Put(12, resX), Put(14, resY);
        bytes[0x41] = planes;
    }
    void Put(int at, uint16_t v) {
        bytes[at] = uint8_t(v);
        bytes[at + 1] = uint8_t(v >> 8);
    }
};

// The chips in the order of the result columns in RuleCase.
constexpr RulesChip kNone = RulesChip::TsengOrNone, kParadise = RulesChip::Paradise,
                    kVideo7 = RulesChip::Video7;

// A size and depth with the type expected for each chip, -6 where no type suits. The type need not
// have the size asked for: 800 x 600 in 256 colours gives 17 with Paradise, the same as 640 x 480
// does.
struct RuleCase {
    uint16_t width, height;
    uint8_t bits, planes;
    int16_t none, paradise, video7;  // expected type per chip
};

// Every size row and every condition of it, with the three chips.
constexpr RuleCase kRuleCases[] = {
    {320, 200, 2, 1, 0, 0, 0},      {320, 200, 2, 4, 0, 0, 0},     {320, 200, 1, 4, 2, 2, 2},
    {320, 200, 1, 3, 2, 2, 2},      {320, 200, 8, 1, 8, 8, 8},     {320, 240, 8, 1, 8, 8, 8},
    {320, 200, 8, 3, 2, 2, 2},      {320, 200, 1, 1, -6, -6, -6},  {640, 200, 1, 1, 1, 1, 1},
    {640, 200, 8, 1, 1, 1, 1},      {640, 200, 1, 4, 3, 3, 3},     {640, 200, 2, 2, -6, -6, -6},
    {640, 350, 1, 1, 4, 4, 4},      {640, 350, 1, 4, 5, 5, 5},     {640, 350, 8, 1, 11, 17, 20},
    {640, 350, 2, 1, -6, -6, -6},   {640, 400, 8, 1, 12, 16, 19},  {640, 400, 1, 1, 6, 6, 6},
    {640, 400, 1, 4, 7, 7, 7},      {640, 400, 8, 4, 7, 7, 7},     {640, 480, 1, 1, 6, 6, 6},
    {640, 480, 1, 4, 7, 7, 7},      {640, 480, 8, 1, 12, 17, 20},  {640, 480, 1, 2, -6, -6, -6},
    {720, 348, 1, 1, 9, 9, 9},      {720, 348, 8, 3, 9, 9, 9},     {800, 600, 1, 1, 10, 15, 18},
    {800, 600, 1, 4, 10, 14, 18},   {800, 600, 8, 1, 13, 17, 21},  {800, 600, 8, 3, 10, 14, 18},
    {800, 600, 4, 1, -6, -6, -6},   {1024, 768, 1, 4, -6, -6, -6}, {640, 300, 1, 4, -6, -6, -6},
};

TEST(TypeRules, EveryRowAndConditionWithEachChipFirstPass) {
    for (const RuleCase& c : kRuleCases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " bits " << int(c.bits)
                                        << " planes " << int(c.planes));
        // Resolution fields give the size; the picture's own size fits nothing.
        Header h(c.width, c.height, 17, 13, c.bits, c.planes);
        // 128 is the full header length, the least that is accepted as a PCX file.
        EXPECT_EQ(TypeByRules(h.bytes, 128, kNone), c.none);
        EXPECT_EQ(TypeByRules(h.bytes, 128, kParadise), c.paradise);
        EXPECT_EQ(TypeByRules(h.bytes, 128, kVideo7), c.video7);
    }
}

TEST(TypeRules, SecondPassTakesThePicturesOwnSize) {
    for (const RuleCase& c : kRuleCases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // Neither 0 x 0 nor 300 x 300 is a size in the rules, so the first pass finds nothing and
        // the answer must come from the picture's own size.
        for (uint16_t res : {0, 300}) {
            Header h(res, res, c.width, c.height, c.bits, c.planes);
            EXPECT_EQ(TypeByRules(h.bytes, 128, kNone), c.none);
            EXPECT_EQ(TypeByRules(h.bytes, 128, kVideo7), c.video7);
        }
    }
}

TEST(TypeRules, FirstPassWinsOverThePicturesSize) {
    // Resolution 640x480 with 4 planes is 7 although the picture is 320x200.
    Header h(640, 480, 320, 200, 1, 4);
    EXPECT_EQ(TypeByRules(h.bytes, 128, kNone), 7);
    // A first pass that finds no type falls through to the own size.
    Header second(640, 480, 320, 200, 2, 1);
    // 2 bits in 1 plane has no type at 640 x 480, but at 320 x 200 it is type 0.
    EXPECT_EQ(TypeByRules(second.bytes, 128, kNone), 0);
}

TEST(TypeRules, NotPcxAndNoType) {
    Header h(640, 480, 640, 480, 1, 4);
    // One byte short of a header is refused even though the first byte is right.
    EXPECT_EQ(TypeByRules(h.bytes, 127, kNone), -5);
    EXPECT_EQ(TypeByRules(h.bytes, 0, kNone), -5);
    h.bytes[0] = 0x0B;
    EXPECT_EQ(TypeByRules(h.bytes, 128, kNone), -5);
    Header none(1024, 768, 1024, 768, 1, 4);
    // Both sizes are 1024 x 768, so the second pass cannot help. A sound header without a type is
    // -6, not -5.
    EXPECT_EQ(TypeByRules(none.bytes, 128, kNone), -6);
    // Xmin > Xmax: the own size wraps and fits nothing.
    Header wrapped(0, 0, 10, 10, 1, 4);
    // The width becomes 9 - 700 + 1 = -690, or 64846 in 16 bits.
    wrapped.Put(4, 700);
    EXPECT_EQ(TypeByRules(wrapped.bytes, 128, kNone), -6);
}

// One call of TypeForDepth: type is the choice already made, width and height are the picture's
// own size, and chips is a set of flags with 0 for none.
struct DepthCase {
    int16_t type;
    uint8_t bits, planes;
    uint16_t width, height;
    int16_t adapter;
    uint8_t chips;
    int16_t expected;
};

// The smallest 256-colour type that holds the picture wins. With Video7, 640 x 350 goes to 19, the
// 640 x 400 type, where the rules table gives 20. If no type is large enough, as for 800 x 600
// with Paradise, the type passed in stays. Negative results pass through unchanged, even for a
// picture that would fit type 8.
constexpr DepthCase kDepthCases[] = {
    // 24-bit 320x200 (rules: type 2) on a VGA: the standard 256-colour mode.
    {2, 8, 3, 320, 200, 7, 0, 8},
    {2, 8, 4, 320, 200, 11, 0, 8},
    {2, 8, 3, 320, 200, 6, kChipTseng, 8},
    // On an MCGA too; on an EGA no 256-colour type: it stays.
    {2, 8, 3, 320, 200, 9, 0, 8},
    {2, 8, 3, 320, 200, 5, 0, 2},
    // 8-bit 1-plane in a 16-colour type (-6 made 7).
    {7, 8, 1, 319, 199, 7, 0, 8},
    {7, 8, 1, 640, 480, 7, 0, 7},
    {7, 8, 1, 640, 480, 7, kChipTseng, 12},
    {7, 8, 1, 640, 480, 7, kChipParadise, 17},
    {7, 8, 1, 640, 480, 7, kChipVideo7, 20},
    {7, 8, 1, 640, 400, 7, kChipParadise, 16},
    {7, 8, 1, 640, 350, 7, kChipTseng, 11},
    {7, 8, 1, 640, 350, 7, kChipVideo7, 19},
    {7, 8, 1, 800, 600, 7, kChipParadise, 7},
    {7, 8, 1, 800, 600, 7, kChipVideo7, 21},
    {7, 8, 1, 640, 480, 8, kChipTseng, 7},  // an MCGA has only mode 13h
    // 24-bit 800x600 (rules: 10) with Tseng: 13.
    {10, 8, 3, 800, 600, 7, kChipTseng, 13},
    {10, 8, 3, 800, 600, 7, 0, 10},
    // Types that already hold the depth, and other depths, are kept.
    {12, 8, 1, 640, 480, 7, 0, 12},
    {7, 1, 4, 640, 480, 7, kChipTseng, 7},
    {1, 8, 1, 640, 200, 3, 0, 1},
    {-6, 8, 3, 320, 200, 7, 0, -6},
    {-5, 8, 1, 320, 200, 7, 0, -5},
};

TEST(TypeRules, PicturesOfAnotherDepthGoToTheSmallest256ColourTypeShown) {
    for (const DepthCase& c : kDepthCases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " " << c.width << "x" << c.height
                                        << " adapter " << c.adapter << " chips " << int(c.chips));
        // Called directly with the type from the table, so a wrong answer here cannot come from
        // TypeByRules.
        EXPECT_EQ(TypeForDepth(c.type, c.bits, c.planes, c.width, c.height, c.adapter, c.chips),
                  c.expected);
    }
}

}  // namespace
