#include "printer_status.h"
#include "screen_geometry.h"

#include <gtest/gtest.h>

namespace {
constexpr uint16_t kPage = 4096;  // 80 x 25 colour text

TEST(CellsOnPage, StopsAtTheEndOfThePage) {
    EXPECT_EQ(CellsOnPage(0, 10, kPage), 10);
    EXPECT_EQ(CellsOnPage(4090, 10, kPage), 3);
    EXPECT_EQ(CellsOnPage(4096, 1, kPage), 0);
    EXPECT_EQ(CellsOnPage(-2, 5, kPage), 0);
    EXPECT_EQ(CellsOnPage(24 * 160 + 74 * 2, 10, 4000), 6);
}

struct RectangleCase {
    int16_t top, left, bottom, right, minimumSide;
    bool fits;
};

const RectangleCase kRectangleCases[] = {
    {1, 1, 25, 80, 1, true},      // the whole screen
    {10, 25, 12, 55, 3, true},    // a frame with one inner row
    {10, 25, 11, 55, 3, false},   // a frame without inner row
    {10, 25, 12, 26, 3, false},   // nor inner column
    {5, 5, 5, 5, 1, true},        // one cell
    {5, 6, 5, 5, 1, false},       // right before left
    {6, 5, 5, 5, 1, false},       // bottom above top
    {0, 1, 5, 5, 1, false},       // row 0
    {1, 0, 5, 5, 1, false},       // column 0
    {1, 1, 5, 81, 1, false},      // past the last column
    {1, 1, 26, 80, 1, false},     // row 26 lies past 4096 bytes
    {1, 1, 26, 48, 1, true},      // ... except its first 48 cells
};

TEST(RectangleOnPage, TableOfRectangles) {
    for (const RectangleCase& c : kRectangleCases) {
        SCOPED_TRACE(testing::Message() << c.top << "," << c.left << "," << c.bottom << ","
                                        << c.right);
        EXPECT_EQ(RectangleOnPage(c.top, c.left, c.bottom, c.right, c.minimumSide, 80, kPage),
                  c.fits);
    }
}

TEST(RectangleOnPage, SidesAtMost255) {
    EXPECT_TRUE(RectangleOnPage(1, 1, 1, 255, 1, 300, 60000));
    EXPECT_FALSE(RectangleOnPage(1, 1, 1, 256, 1, 300, 60000));
    EXPECT_FALSE(RectangleOnPage(1, 1, 256, 1, 1, 1, 60000));
}

TEST(WritablePageBytes, TheLargerOfTheBiosPageAndTheModeWithinTheWindow) {
    struct Case {
        uint16_t biosPage, rows, columns, start, writable;
    };
    const Case cases[] = {
        {4096, 25, 80, 0, 4096},       // 80 x 25: the BIOS page
        {4096, 50, 80, 0, 8000},       // 80 x 50 with 004C left at 4096: the rows the mode has
        {8192, 50, 80, 0, 8192},       // 004C set as an IBM BIOS sets it
        {2048, 25, 40, 0, 2048},
        {0xFFFF, 25, 80, 0, 0x8000},   // nonsense in 004C: the text window ends first
        {4096, 50, 80, 0x7000, 0x1000},  // a page near the window's end
        {4096, 25, 80, 0x8000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WritablePageBytes(c.biosPage, c.rows, c.columns, c.start), c.writable)
            << c.biosPage << " " << c.rows << "x" << c.columns << " at " << c.start;
}

struct StatusCase {
    uint8_t status;
    bool ready;
};

const StatusCase kStatusCases[] = {
    {0x90, true},   // not busy, selected
    {0x10, true},   // busy counts as ready
    {0xD0, true},   // acknowledge does not count
    {0x30, false},  // out of paper
    {0x01, false},  // time-out, not selected
    {0x18, false},  // I/O error
    {0x12, false},  // a reserved bit
    {0x80, false},  // not selected
    {0x00, false},
};

TEST(PrinterStatusReady, TableOfStatusBytes) {
    for (const StatusCase& c : kStatusCases) {
        SCOPED_TRACE(int(c.status));
        EXPECT_EQ(PrinterStatusReady(c.status), c.ready);
    }
}
}  // namespace
