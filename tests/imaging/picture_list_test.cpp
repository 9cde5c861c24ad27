// The made pictures are what the list says they are: header fields and
// reference sizes. Every other picture test relies on this.
#include <gtest/gtest.h>
#include "picture_files.h"

namespace {

uint16_t Word(const std::vector<uint8_t>& file, size_t at) {
    return uint16_t(file[at] | file[at + 1] << 8);
}

TEST(TestPictures, HeadersAndReferencesMatchTheList) {
    std::vector<pictures::Entry> entries = pictures::List();
    ASSERT_GE(entries.size(), 40u);
    for (const pictures::Entry& e : entries) {
        SCOPED_TRACE(e.file);
        std::vector<uint8_t> file = pictures::ReadFile(pictures::Path(e.file));
        ASSERT_GE(file.size(), 128u);
        EXPECT_EQ(file[0], 0x0A);
        EXPECT_EQ(Word(file, 8) - Word(file, 4) + 1, e.width);
        EXPECT_EQ(Word(file, 10) - Word(file, 6) + 1, e.height);
        EXPECT_EQ(file[3], e.bits);
        EXPECT_EQ(file[0x41], e.planes);
        const std::string& ref = e.reference != "-" ? e.reference
                                 : pictures::Find(entries, e.twin)->reference;
        pictures::Rgb image = pictures::ReadPnm(pictures::Path(ref));
        ASSERT_TRUE(image.Valid()) << ref;
        EXPECT_EQ(image.width, e.width);
        EXPECT_EQ(image.height, e.height);
    }
}

}  // namespace
