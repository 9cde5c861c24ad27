/*
 * Tests TrimBlanks, which cuts both ends, and TrimTrailing, which cuts only the right one, on
 * texts held as pointer and length.
 */
#include "trim.h"

#include <gtest/gtest.h>

#include <string>

namespace {
std::string Str(TextView v) { return std::string(v.text, v.length); }
TextView View(const std::string& s) { return TextView{s.data(), uint16_t(s.size())}; }

struct TrimCase {
    std::string text;
    std::string blanks;    // TrimBlanks
    std::string trailing;  // TrimTrailing
};

// Texts with a NUL inside need an explicit length, or std::string would stop at the first NUL.
// Spaces and NULs are cut, tabs stay.
const TrimCase kTrimCases[] = {
    {" LEAFLET.EXE", "LEAFLET.EXE", " LEAFLET.EXE"},
    {"", "", ""},
    {std::string(" \0 \0", 4), "", ""},
    {std::string("  AB  \0", 7), "AB", "  AB"},
    {"\tA B\t", "\tA B\t", "\tA B\t"},
    {std::string("\0x\0", 3), "x", std::string("\0x", 2)},
    {"Z", "Z", "Z"},
};

TEST(Trim, TableOfCases) {
    for (const TrimCase& c : kTrimCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Str(TrimBlanks(View(c.text))), c.blanks);
        EXPECT_EQ(Str(TrimTrailing(View(c.text))), c.trailing);
    }
}

TEST(Trim, ResultsPointIntoTheArgument) {
    // The views hold pointers into this string, so it has to outlive them.
    const std::string text = "  abc  ";
    TextView blanks = TrimBlanks(View(text));
    EXPECT_EQ(blanks.text, text.data() + 2);
    EXPECT_EQ(TrimTrailing(View(text)).text, text.data());
}
}  // namespace
