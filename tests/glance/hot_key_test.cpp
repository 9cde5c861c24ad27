/*
 * Checks that a command tail yields the expected hot key code and display name, by running one
 * table of tails through ChooseHotKey.
 */
#include "hot_key.h"

#include <gtest/gtest.h>

#include <string>

namespace {
struct Case {
    const char* tail;
    uint16_t hotKey;
    const char* name;
};

// The digit's rank decides, not its position: " 52" gives row 2 and " 31" row 1. Without a digit
// from 1 to 5 the result is Alt-V.
constexpr Case kCases[] = {
    {"", 0x082F, "Alt-V"},     {" /x", 0x082F, "Alt-V"},  {" 1", 0x042F, "Ctrl-V"},
    {" 2", 0x080A, "Alt-9"},   {" /3", 0x040A, "Ctrl-9"}, {" x3y", 0x040A, "Ctrl-9"},
    {" 4", 0x081A, "Alt-["},   {" 5", 0x041A, "Ctrl-["}, {" 52", 0x080A, "Alt-9"},
    {" 31", 0x042F, "Ctrl-V"}, {" 06789", 0x082F, "Alt-V"},
};

TEST(HotKey, CommandLineSelectsTheRowByTestOrder) {
    for (const Case& c : kCases) {
        std::string tail = c.tail;
        const HotKeyChoice& choice = ChooseHotKey(TextView{tail.data(), uint16_t(tail.size())});
        EXPECT_EQ(choice.hotKey, c.hotKey) << "tail '" << c.tail << "'";
        EXPECT_EQ(std::string(choice.name.text, choice.name.length), c.name) << "tail '" << c.tail << "'";
    }
}
}  // namespace
