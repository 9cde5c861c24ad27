/*
 * Checks that CountedString drops what goes beyond its capacity and that TextView compares by
 * length and exact bytes.
 */
#include "counted_string.h"

#include <gtest/gtest.h>

#include <string>

namespace {
std::string Str(TextView v) { return std::string(v.text, v.length); }

TEST(CountedString, AssignAndAppendStopAtCapacity) {
    CountedString<5> s;
    s.Assign(Literal("abc"));
    EXPECT_EQ(Str(s.View()), "abc");
    s.Append(Literal("defg"));
    EXPECT_EQ(Str(s.View()), "abcde");
    s.Append('x');
    EXPECT_EQ(s.length, 5);
    // Fill replaces the old text and stops at capacity too: nine blanks asked for, five kept.
    s.Fill(' ', 9);
    EXPECT_EQ(Str(s.View()), "     ");
}

TEST(TextView, EqualsComparesLengthAndBytes) {
    EXPECT_TRUE(Literal("ab").Equals(Literal("ab")));
    EXPECT_FALSE(Literal("ab").Equals(Literal("abc")));
    EXPECT_FALSE(Literal("ab").Equals(Literal("aB")));
    EXPECT_TRUE(TextView{}.Equals(Literal("")));
}
}  // namespace
