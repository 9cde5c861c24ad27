/*
 * Checks CompareStrings and SortStrings on counted strings of up to 12 bytes. The sorting tests
 * build lists of std::string, turn them into entries, sort that array in place and turn it back,
 * so that a failure prints readable text. The last argument of SortStrings picks the direction, 0
 * for ascending, and the count is a signed 16-bit number. The largest test holds the result
 * against std::sort under the same byte order.
 */
#include "sort_strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {
using Entry = CountedString<12>;

Entry Make(const std::string& s) {
    Entry e;
    e.Assign(TextView{s.data(), uint16_t(s.size())});
    return e;
}

std::vector<std::string> Texts(const std::vector<Entry>& entries) {
    std::vector<std::string> out;
    for (const Entry& e : entries) out.emplace_back(e.text, e.length);
    return out;
}

std::vector<Entry> Entries(const std::vector<std::string>& texts) {
    std::vector<Entry> out;
    for (const std::string& t : texts) out.push_back(Make(t));
    return out;
}

// The name may have at most 12 characters: 12 - size() is unsigned, so a longer one wraps to a
// huge count and append throws.
std::string Padded(std::string name) { return name.append(12 - name.size(), ' '); }

TEST(CompareStrings, UnsignedBytesThenShorterFirst) {
    auto cmp = [](const std::string& a, const std::string& b) {
        return CompareStrings(TextView{a.data(), uint16_t(a.size())}, TextView{b.data(), uint16_t(b.size())});
    };
    EXPECT_LT(cmp("ABC", "ABD"), 0);
    EXPECT_GT(cmp("\x80", "A"), 0);  // unsigned: 80h after 41h
    EXPECT_LT(cmp("AB", "ABC"), 0);
    EXPECT_GT(cmp("ABC", "AB"), 0);
    EXPECT_EQ(cmp("AB", "AB"), 0);
    EXPECT_EQ(cmp("", ""), 0);
}

TEST(SortStrings, PaddedNamesInByteOrder) {
    std::vector<Entry> e = Entries({Padded("AB.PCX"), Padded("ABC.PCX"), Padded("A.PCX"),
                                    Padded("ABC"), Padded("_X"), Padded("Z")});
    SortStrings(e.data(), int16_t(e.size()), 0);
    // Space is 20h and the dot 2Eh, so the padded ABC comes before ABC.PCX; the underscore, 5Fh,
    // follows Z, 5Ah.
    EXPECT_EQ(Texts(e), (std::vector<std::string>{Padded("A.PCX"), Padded("AB.PCX"), Padded("ABC"),
                                                  Padded("ABC.PCX"), Padded("Z"), Padded("_X")}));
}

TEST(SortStrings, DescendingForAnyOtherDirection) {
    std::vector<Entry> e = Entries({"B", "C", "A", "BA"});
    SortStrings(e.data(), int16_t(e.size()), 7);
    // Ascending order puts the prefix B before BA, so the reverse has BA first.
    EXPECT_EQ(Texts(e), (std::vector<std::string>{"C", "BA", "B", "A"}));
}

TEST(SortStrings, CountZeroOrLessTouchesNothing) {
    std::vector<Entry> e = Entries({"B", "A"});
    SortStrings(e.data(), 0, 0);
    SortStrings(e.data(), -3, 0);
    EXPECT_EQ(Texts(e), (std::vector<std::string>{"B", "A"}));
}

// Shapes that drive the partition to its extremes, and duplicates.
TEST(SortStrings, MatchesAReferenceSortOnManyShapes) {
    // The fixed seed gives the same shuffles on each run, so a failure can be repeated.
    std::mt19937 random(1234);
    std::vector<std::vector<std::string>> inputs;
    for (int n : {1, 2, 3, 7, 40, 1427}) {
        std::vector<std::string> ascending, descending, shuffled, few;
        for (int i = 0; i < n; ++i) {
            char name[13];
            snprintf(name, sizeof name, "F%05d.PCX", i);
            ascending.push_back(Padded(name));
            // Only three different names, so the larger sizes are full of duplicates: of 40
            // entries SAME takes 14, OTHER and A 13 each.
            few.push_back(Padded(i % 3 == 0 ? "SAME" : (i % 3 == 1 ? "OTHER" : "A")));
        }
        descending.assign(ascending.rbegin(), ascending.rend());
        shuffled = ascending;
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        inputs.insert(inputs.end(), {ascending, descending, shuffled, few});
    }
    for (const auto& input : inputs) {
        std::vector<Entry> e = Entries(input);
        SortStrings(e.data(), int16_t(e.size()), 0);
        std::vector<std::string> expected = input;
        std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
            return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                [](char x, char y) { return uint8_t(x) < uint8_t(y); });
        });
        ASSERT_EQ(Texts(e), expected) << "size " << input.size();
    }
}
}  // namespace
