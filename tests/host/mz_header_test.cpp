/*
 * Checks CheckMzHeader against a minimal valid program file built in memory. One test accepts that
 * file, also with extra bytes behind it; the other breaks one 16-bit field at a time and expects
 * the matching rule by name.
 */
#include "mz_header.h"

#include <gtest/gtest.h>

namespace {
// A well-formed one-page file: 32-byte header, 480-byte image, SP 0 (64 KiB).
std::vector<uint8_t> GoodFile() {
    std::vector<uint8_t> f(512, 0);
    auto put = [&](size_t at, uint16_t v) {
        f[at] = uint8_t(v);
        f[at + 1] = uint8_t(v >> 8);
    };
    f[0] = 'M';
    f[1] = 'Z';
    put(4, 1);                       // pages
    put(8, 2);                       // header paragraphs
    // 65536 - 480 is 65056 bytes, or 4066 paragraphs; with the image's 30 that makes 4096, exactly
    // 64 KiB.
    put(10, (0x10000 - 480) / 16);   // min allocation
    put(12, (0x10000 - 480) / 16);   // max allocation
    put(0x18, 0x1C);
    return f;
}

TEST(MzHeader, AcceptsWellFormedFileWithAppendedBytes) {
    std::vector<uint8_t> f = GoodFile();
    EXPECT_TRUE(CheckMzHeader(f).failures.empty());
    f.resize(600, 'x');
    MzReport r = CheckMzHeader(f);
    EXPECT_TRUE(r.failures.empty());
    // One page of 512 bytes is the program, so 600 - 512 leaves 88; the image is 512 less the
    // 32-byte header.
    EXPECT_EQ(r.appendedBytes, 88u);
    EXPECT_EQ(r.imageBytes, 480u);
}

struct Corruption {
    size_t offset;
    uint16_t value;
    const char* rule;
};

TEST(MzHeader, RejectsEachBrokenRule) {
    static constexpr Corruption kCases[] = {
        {0, 0x4141, "signature MZ"},
        {2, 100, "last-page count 0: the image fills whole pages"},
        {4, 2, "pages do not exceed the file"},
        {6, 1, "no relocations"},
        {12, 0xFFFF, "allocation is exactly what the program needs"},
        {14, 0x10, "CS and SS are the load segment"},
        {20, 600, "entry inside the image"},
        {16, 0x0100, "stack top inside the allocation"},
    };
    for (const Corruption& c : kCases) {
        std::vector<uint8_t> f = GoodFile();
        f[c.offset] = uint8_t(c.value);
        f[c.offset + 1] = uint8_t(c.value >> 8);
        MzReport r = CheckMzHeader(f);
        ASSERT_FALSE(r.failures.empty()) << c.rule;
        // Only the first failure is compared, so the order in which the rules are checked matters
        // here.
        EXPECT_EQ(r.failures.front(), c.rule);
    }
}
}  // namespace
