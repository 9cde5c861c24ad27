// The fuzzer's video models must catch exactly the writes a real card would
// put off the page: a model that let them through would hide faults.
#include <gtest/gtest.h>

#include "video_models.h"

namespace fuzzkit {
namespace {

struct WriteCase {
    int type;
    uint8_t page;
    uint16_t segment, offset;
    uint32_t bank;   // Banked types only
    bool allowed;
};

// The last byte of a page and the first byte past it, for each layout.
constexpr WriteCase kWrites[] = {
    {0, 0, 0xB800, 0x1F3F, 0, true},  {0, 0, 0xB800, 0x1F40, 0, false},  // gap after the even bank
    {0, 0, 0xB800, 0x2000, 0, true},  {0, 0, 0xB800, 0x3F3F, 0, true},
    {0, 0, 0xB800, 0x3F40, 0, false}, {1, 0, 0xB000, 0xFFFF, 0, false},
    {5, 1, 0xA000, 0x8000, 0, true},  {5, 1, 0xA000, 0x7FFF, 0, false},  // page 0 while drawing page 1
    {5, 1, 0xA000, 0x8000 + 27999, 0, true}, {5, 1, 0xA000, 0x8000 + 28000, 0, false},
    {2, 1, 0xA000, 0x2000 + 7999, 0, true},  {2, 1, 0xA000, 0x2000 + 8000, 0, false},
    {7, 1, 0xA000, 38399, 0, true},   {7, 1, 0xA000, 38400, 0, false},   // one page: page 1 is page 0
    {8, 0, 0xA000, 63999, 0, true},   {8, 0, 0xA000, 64000, 0, false},
    {8, 0, 0x9FFF, 0x000F, 0, false}, {10, 0, 0xA000, 59999, 0, true},
    {10, 0, 0xA000, 60000, 0, false},
    {9, 1, 0xB800, 0x0000, 0, true},  {9, 1, 0xB000, 0x7FFF, 0, false},  // Hercules page 1 at B800h
    {9, 1, 0xB800, 0x6000 + 7829, 0, true}, {9, 1, 0xB800, 0x6000 + 7830, 0, false},
    {12, 0, 0xA000, 0xAFFF, 4, true}, {12, 0, 0xA000, 0xB000, 4, false},  // 640x480 ends in bank 4
    {13, 0, 0xA000, 0x52FF, 7, true}, {13, 0, 0xA000, 0x5300, 7, false},
    {17, 0, 0xA000, 0xFFFF, 0x3B, true}, {17, 0, 0xA000, 0xFFFF, 0x3C, false},  // 4 KB steps
    {11, 0, 0xB000, 0x0000, 0, false},
};

TEST(VideoModels, WritesOffThePageFaultAndOnItDoNot) {
    for (const WriteCase& c : kWrites) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " page " + std::to_string(c.page) + " at " +
                     std::to_string(c.segment) + ":" + std::to_string(c.offset) + " bank " + std::to_string(c.bank));
        int faults = 0;
        GuardedVideo video(ShapeOf(c.type), c.page, [&](const std::string&) { ++faults; });
        if (ShapeOf(c.type).layout == Layout::Banked) video.SetBank(c.bank);
        video.Write(c.segment, c.offset, 0x5A);
        EXPECT_EQ(faults == 0, c.allowed);
    }
}

TEST(VideoModels, RowsLieWhereEachCardPutsThem) {
    GuardedVideo cga(ShapeOf(0), 0, [](const std::string& what) { FAIL() << what; });
    cga.Write(0xB800, 0x2000 + 80 * 3 + 5, 0x11);  // row 7: odd bank, fourth line
    EXPECT_EQ(cga.RowByte(0, 7, 5), 0x11);

    GuardedVideo herc(ShapeOf(9), 1, [](const std::string& what) { FAIL() << what; });
    herc.Write(0xB800, 0x2000 * 2 + 90 * 10 + 3, 0x22);  // row 42 = 4 * 10 + 2
    EXPECT_EQ(herc.RowByte(0, 42, 3), 0x22);

    GuardedVideo ega(ShapeOf(5), 1, [](const std::string& what) { FAIL() << what; });
    ega.SetMapMask(0x05);
    ega.Write(0xA000, 0x8000 + 80 * 2 + 1, 0x33);
    EXPECT_EQ(ega.RowByte(0, 2, 1), 0x33);
    EXPECT_EQ(ega.RowByte(1, 2, 1), 0);
    EXPECT_EQ(ega.RowByte(2, 2, 1), 0x33);

    GuardedVideo tseng(ShapeOf(13), 0, [](const std::string& what) { FAIL() << what; });
    tseng.SetBank(1);
    tseng.Write(0xA000, 0x10, 0x44);  // 65552 = row 81, column 752
    EXPECT_EQ(tseng.RowByte(0, 81, 752), 0x44);
}

TEST(VideoModels, PlaneAndBankRegistersOutsideTheirRangeFault) {
    int faults = 0;
    auto count = [&](const std::string&) { ++faults; };
    GuardedVideo planar(ShapeOf(7), 0, count);
    planar.SetMapMask(0);
    planar.Write(0xA000, 0, 1);
    EXPECT_EQ(faults, 1);
    GuardedVideo banked(ShapeOf(17), 0, count);
    banked.SetBank(256);  // 256 x 4 KB = the end of 1 MB
    EXPECT_EQ(faults, 2);
    GuardedVideo chained(ShapeOf(8), 0, count);
    chained.SetBank(0);
    EXPECT_EQ(faults, 3);
}

TEST(VideoModels, AStringOfBytesIsCheckedLikeEachOfThem) {
    int faults = 0;
    auto count = [&](const std::string&) { ++faults; };
    const uint8_t bytes[200] = {7};
    GuardedVideo cga(ShapeOf(1), 0, count);
    cga.WriteBytes(0xB800, 0x1F40 - 80, bytes, 80);  // the even bank's last row
    EXPECT_EQ(faults, 0);
    EXPECT_EQ(cga.RowByte(0, 198, 0), 7);
    cga.WriteBytes(0xB800, 0x1F40 - 40, bytes, 200);  // on through the gap into the odd bank
    EXPECT_GT(faults, 0);
    faults = 0;
    GuardedVideo vga(ShapeOf(7), 0, count);
    vga.WriteBytes(0xA000, 38400 - 10, bytes, 11);
    EXPECT_EQ(faults, 1);
    vga.WriteBytes(0xA000, 0xFFF0, bytes, 0x20);  // past the end of the segment
    EXPECT_EQ(faults, 2);
}

TEST(VideoModelsDeath, AnUnhandledFaultAborts) {
    GuardedVideo video(ShapeOf(8), 0);
    EXPECT_DEATH(video.Write(0xA000, 64000, 0), "write outside page 0 at linear AFA00");
}

}  // namespace
}  // namespace fuzzkit
