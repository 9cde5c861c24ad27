// The bind tool as a user runs it: the shipped reader given another
// document. The result is read back, byte by byte and in the test PC.
#include <cstdlib>
#include <filesystem>

#include "leaflet_pc.h"

namespace {
using leaflet_test::Document;
using leaflet_test::ReadHostFile;
using leaflet_test::ReaderTest;

class BindTool : public ReaderTest {};

TEST_F(BindTool, GivesTheShippedReaderAnotherDocument) {
    const std::string out = ::testing::TempDir() + "STANDIN.EXE";
    std::filesystem::remove(out);
    const std::string command = std::string(BIND_TOOL) + " " + LEAFLET_EXE + " " + STANDIN_TXT + " " + out;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const Bytes text = ReadHostFile(STANDIN_TXT);
    Document bound(ReadHostFile(out));
    ASSERT_EQ(bound.file.size(), size_t(bound.record.textStart) + text.size());
    EXPECT_TRUE(std::equal(text.begin(), text.end(), bound.file.begin() + bound.record.textStart))
        << "the document behind the program, as it was given";
    ASSERT_EQ(bound.record.textStart, shipped.record.textStart) << "the same program, the old document replaced";
    // In the program only the record's page count changed.
    const size_t record = size_t(std::search(shipped.file.begin(), shipped.file.end(), kBoundSignature,
                                             kBoundSignature + sizeof kBoundSignature) -
                                 shipped.file.begin());
    for (size_t i = 0; i < bound.record.textStart; ++i)
        if (i < record + 12 || i >= record + 16) ASSERT_EQ(bound.file[i], shipped.file[i]) << i;
    EXPECT_EQ(bound.PageCountText(), "   3");
    EXPECT_EQ(bound.lines.front(), "LEAFLET stand-in document");

    StartReader("", &bound.file);
    EXPECT_EQ(PageField(), FieldFor(1, "   3"));
    ExpectPage(bound, 1);
    Press("PgDn");
    ExpectPage(bound, 2);
    Press("PgDn");
    ExpectPage(bound, 3);
    Press("PgDn");
    EXPECT_EQ(PageField(), FieldFor(3, "   3")) << "no page after the last";
}

}  // namespace
