#include "text_to_number.h"

#include <gtest/gtest.h>

#include <string>

namespace {
struct NumberCase {
    const char* text;
    int32_t value;
};

constexpr NumberCase kNumberCases[] = {
    {"2048", 2048},
    {"   2048", 2048},
    {"12ab", 12},              // digits end at the first other character
    {"&H100", 256},
    {"&h1f", 31},              // lower-case digits count too
    {"&HFFFFFFFF", -1},        // 32-bit wrap
    {"&H1 ", 16 + 9},          // every character after "&H" is a digit, a blank too
    {"-", 0},                  // a lone minus sign
    {"-2", -2},
    {"  -17x", -17},
    {"", 0},
    {"    ", 0},
    {"abc", 0},
    {"0", 0},
    {"4294967297", 1},         // wraps modulo 2^32
    {"2147483648", INT32_MIN},
    {"&", 0},
    {"&H", 0},
};

TEST(TextToNumber, ReadsDecimalHexadecimalAndWraps) {
    for (const NumberCase& c : kNumberCases) {
        std::string text = c.text;
        TextView view{text.data(), uint16_t(text.size())};
        EXPECT_EQ(TextToNumber(view), c.value) << '"' << c.text << '"';
    }
}

TEST(TextToNumber, StopsAtTheViewLength) {
    const char text[] = "1234";
    EXPECT_EQ(TextToNumber(TextView{text, 2}), 12);
    EXPECT_EQ(TextToNumber(TextView{"&H12", 3}), 1);
}
}  // namespace
