// The fixtures' own encoder: what it writes must expand, by the plain
// run-length rule, to exactly the rows it was given; the hostile table's
// names must be distinct 8.3 names.
#include <gtest/gtest.h>

#include <set>

#include "hostile_files.h"
#include "pcx_builder.h"

namespace hostile {
namespace {

std::vector<uint8_t> Expand(const std::vector<uint8_t>& runs) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (runs[i] >= 0xC0) {
            out.insert(out.end(), size_t(runs[i] & 0x3F), runs.at(i + 1));
            ++i;
        } else {
            out.push_back(runs[i]);
        }
    }
    return out;
}

TEST(PcxBuilder, RunsExpandToTheLine) {
    const std::vector<std::vector<uint8_t>> lines = {
        {1, 2, 3}, std::vector<uint8_t>(200, 7), {0xC0, 0xC1, 0xFF, 5, 5}, {}, {0xC5},
    };
    for (const std::vector<uint8_t>& line : lines) {
        std::vector<uint8_t> runs;
        EncodeRuns(line, runs);
        EXPECT_EQ(Expand(runs), line);
    }
}

TEST(PcxBuilder, HeaderFieldsLieWhereTheFormatPutsThem) {
    PcxHeader h = HeaderFor(640, 480, 1, 4);
    h.xMin = 0x1234;
    std::vector<uint8_t> bytes = HeaderBytes(h);
    ASSERT_EQ(bytes.size(), 128u);
    EXPECT_EQ(bytes[0], 0x0A);
    EXPECT_EQ(bytes[3], 1);
    EXPECT_EQ(bytes[4] | bytes[5] << 8, 0x1234);
    EXPECT_EQ(bytes[8] | bytes[9] << 8, 639);
    EXPECT_EQ(bytes[12] | bytes[13] << 8, 640);
    EXPECT_EQ(bytes[0x41], 4);
    EXPECT_EQ(bytes[0x42] | bytes[0x43] << 8, 80);
}

TEST(PcxBuilder, PaintedPlanesCarryTheColourBits) {
    PcxHeader h = HeaderFor(16, 1, 1, 4);
    std::vector<uint8_t> file = PaintPcx(h, [](int x, int) { return uint8_t(x); });
    std::vector<uint8_t> data = Expand(std::vector<uint8_t>(file.begin() + 128, file.end()));
    // Plane p of pixel x is bit p of x; 2 bytes a plane row.
    EXPECT_EQ(data, (std::vector<uint8_t>{0x55, 0x55, 0x33, 0x33, 0x0F, 0x0F, 0x00, 0xFF}));
}

TEST(HostileTable, NamesAreDistinctDosNames) {
    std::set<std::string> seen;
    std::vector<HostileFile> all = HostileFiles();
    for (HostileFile& f : GoodPictures()) all.push_back(f);
    for (const HostileFile& f : all) {
        size_t dot = f.name.find('.');
        EXPECT_TRUE(dot != std::string::npos && dot >= 1 && dot <= 8 && f.name.size() - dot - 1 <= 3) << f.name;
        EXPECT_TRUE(seen.insert(f.name).second) << f.name;
    }
}

}  // namespace
}  // namespace hostile
