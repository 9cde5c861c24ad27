// The bind tool's checks, on the real linked reader (LEAFBARE.EXE).
#include "binding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "bound_document.h"

namespace {
// Checks CheckDocument, which counts a text's lines and pages or names what is wrong with it, and
// Bind, which joins a program and a document into a new file or gives an error. The bind cases
// start from the linked reader read from disk, build a document with Lines, Doc and a final 1Ah,
// and find the record by its signature to read or damage it. Damage is done to copies, so the
// intact program stays there to compare with. A reader that cannot be opened comes back as an
// empty vector.
Bytes Program() {
    std::ifstream in(LEAFBARE_EXE, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes Doc(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Adds no final 1Ah, so callers append it themselves; a count of 0 gives an empty string.
std::string Lines(int count, const std::string& line = "text") {
    std::string text;
    for (int i = 0; i < count; ++i) text += line + "\r\n";
    return text;
}

// Finds the first signature only. Without one the result is file.size(), which must not be used as
// an index.
size_t RecordAt(const Bytes& file) {
    auto at = std::search(file.begin(), file.end(), kBoundSignature, kBoundSignature + sizeof kBoundSignature);
    return size_t(at - file.begin());
}

TEST(CheckDocument, CountsLinesAndPagesAsTheReaderFindsThem) {
    struct CountCase {
        int lines;     // text lines, each with CR LF
        uint32_t pages;
    };
    // The final 1Ah is one more, empty, line: 240 lines make 11 pages.
    constexpr CountCase kCases[] = {{0, 1}, {1, 1}, {23, 1}, {24, 2}, {47, 2}, {48, 3}, {240, 11}};
    for (const CountCase& c : kCases) {
        DocumentCheck check = CheckDocument(Doc(Lines(c.lines) + "\x1A"));
        EXPECT_EQ(check.error, "") << c.lines;
        EXPECT_EQ(check.lines, uint32_t(c.lines + 1));
        EXPECT_EQ(check.pages, c.pages) << c.lines;
    }
}

TEST(CheckDocument, RefusesWhatTheReaderCannotShow) {
    struct RefusalCase {
        std::string text;
        const char* message;
    };
    const RefusalCase kCases[] = {
        {"one\r\ntwo\r\n", "must end with one 1Ah"},
        {"", "must end with one 1Ah"},
        {"one\r\ntwo\n\x1A", "line 2: bare LF"},
        {"one\ntwo\r\n\x1A", "line 1: bare LF"},
        {"one\rtwo\r\n\x1A", "line 1: CR without LF"},
        {"one\r\n" + std::string(81, 'x') + "\r\n\x1A", "line 2: 81 characters; at most 80"},
        {"one\r\ntwo\x1A", "line 2: no CR LF before the final 1Ah"},
        {"one\r\n\x1A\x1A", "line 2: no CR LF before the final 1Ah"},
        {Lines(2000 * 24) + "\x1A", "2001 pages of 24 lines; the reader holds at most 2000"},
    };
    for (const RefusalCase& c : kCases) {
        DocumentCheck check = CheckDocument(Doc(c.text));
        EXPECT_NE(check.error.find(c.message), std::string::npos) << check.error;
    }
    // The limits themselves pass: 80 characters in a line, and 47999 text lines plus the one the
    // 1Ah makes, 48000 in all or 2000 pages of 24. One more line is the 2001-page refusal above.
    EXPECT_EQ(CheckDocument(Doc(Lines(1, std::string(80, 'x')) + "\x1A")).error, "");
    EXPECT_EQ(CheckDocument(Doc(Lines(2000 * 24 - 1) + "\x1A")).pages, 2000u);
}

TEST(Bind, FillsTheRecordAndAppendsTheDocument) {
    Bytes program = Program();
    // Stops an empty or stunted program here, before offsets into it are used.
    ASSERT_GT(program.size(), 512u);
    Bytes document = Doc(Lines(240) + "\x1A");
    BindResult result = Bind(program, document);
    ASSERT_EQ(result.error, "");
    ASSERT_EQ(result.file.size(), program.size() + document.size());
    EXPECT_TRUE(std::equal(document.begin(), document.end(), result.file.begin() + program.size()));
    BoundDocument record;
    std::memcpy(&record, result.file.data() + RecordAt(result.file), sizeof record);
    EXPECT_EQ(record.textStart, program.size());
    // 240 text lines and the 1Ah's make 241, so 11 pages, right-aligned in four characters.
    EXPECT_EQ(std::string(record.pageCountText, 4), "  11");
    // Nothing but the record changed in the program.
    size_t at = RecordAt(program);
    // The eight signature bytes must stay as they were too: binding again finds the record by
    // them.
    for (size_t i = 0; i < program.size(); ++i)
        if (i < at + 8 || i >= at + sizeof record) ASSERT_EQ(result.file[i], program[i]) << i;
}

TEST(Bind, ReplacesTheDocumentOfABoundReader) {
    Bytes program = Program();
    Bytes first = Doc(Lines(100, "first") + "\x1A");
    Bytes second = Doc(Lines(30, "second") + "\x1A");
    BindResult bound = Bind(program, first);
    ASSERT_EQ(bound.error, "");
    BindResult rebound = Bind(bound.file, second);
    ASSERT_EQ(rebound.error, "");
    // The first document is the longer one (701 bytes against 241), so leftovers of it would show
    // up here.
    EXPECT_EQ(rebound.file, Bind(program, second).file);

    Bytes cut = bound.file;
    cut.resize(cut.size() - 3);  // still behind the image, but the record is intact: replaced as well
    EXPECT_EQ(Bind(cut, second).file, rebound.file);
    Bytes wrongStart = bound.file;
    // Byte 8 is the first of textStart, right behind the signature; one flipped bit makes it
    // disagree with where the document begins.
    wrongStart[RecordAt(wrongStart) + 8] ^= 1;
    EXPECT_NE(Bind(wrongStart, second).error.find("does not account for"), std::string::npos);
}

TEST(Bind, RefusesAProgramItCannotFillIn) {
    Bytes program = Program();
    Bytes document = Doc(Lines(3) + "\x1A");
    Bytes trailer = program;
    trailer.push_back('x');  // not a document the record knows of
    EXPECT_NE(Bind(trailer, document).error.find("1 bytes lie behind its image"), std::string::npos);

    Bytes noRecord = program;
    noRecord[RecordAt(noRecord)] ^= 0xFF;
    EXPECT_NE(Bind(noRecord, document).error.find("0 document records"), std::string::npos);

    Bytes twoRecords = program;
    // Offset 32 lies past the 28 fixed bytes of the MZ header, which therefore stays valid, and
    // the refusal is about the second signature.
    std::memcpy(twoRecords.data() + 32, kBoundSignature, sizeof kBoundSignature);
    EXPECT_NE(Bind(twoRecords, document).error.find("2 document records"), std::string::npos);

    Bytes notMz = program;
    notMz[0] = 'X';
    EXPECT_NE(Bind(notMz, document).error.find("signature MZ"), std::string::npos);

    // The program is intact here, so the flag must blame the document, and no partial file may
    // come back.
    BindResult badDocument = Bind(program, Doc("no end"));
    EXPECT_TRUE(badDocument.documentAtFault);
    EXPECT_TRUE(badDocument.file.empty());
}
}  // namespace
