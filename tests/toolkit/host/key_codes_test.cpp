/*
 * Pins down two small conversions by example: BIOS key words into signed key codes, and a timer
 * calibration into passes per delay unit.
 */
#include "delay_trim.h"
#include "key_codes.h"

#include <gtest/gtest.h>

namespace {
TEST(KeyCodeOf, CharactersPositiveExtendedKeysNegative) {
    EXPECT_EQ(KeyCodeOf(0x0837), 55);     // digit 7
    EXPECT_EQ(KeyCodeOf(0x3F00), kKeyF5); // F5: -63
    EXPECT_EQ(KeyCodeOf(0x4B00), kKeyLeft);
    EXPECT_EQ(KeyCodeOf(0x011B), kKeyEsc);
    EXPECT_EQ(KeyCodeOf(0x00E0 | 0x4800), 0xE0);  // a grey key's E0h is a character
    EXPECT_EQ(KeyCodeOf(0x0000), kKeyNone);
}

// 43 / 44 is 0, and the added one keeps the result from being zero; 3000000 / 44 is 68181, plus
// one 68182.
TEST(PassesPerUnit, CalibrationOver44PlusOne) {
    EXPECT_EQ(PassesPerUnit(0), 1u);
    EXPECT_EQ(PassesPerUnit(43), 1u);
    EXPECT_EQ(PassesPerUnit(44), 2u);
    EXPECT_EQ(PassesPerUnit(3000000), 68182u);
}
}  // namespace
