/*
 * Checks which picture types each adapter code accepts and which message a refused type gets. The
 * expected answers are kept here as one set of types per adapter and one rule from type to
 * message. JudgeImageType gives the verdict under test, and VerdictMessage turns it into the text
 * that is compared.
 */
#include "show_image_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {
std::string Message(ImageVerdict verdict) {
    TextView text = VerdictMessage(verdict);
    // The view carries its own length, so the copy doesn't rely on a terminating zero.
    return std::string(text.text, text.length);
}

std::set<int> Range(int first, int last) {
    std::set<int> types;
    for (int t = first; t <= last; ++t) types.insert(t);
    return types;
}
std::set<int> Join(std::set<int> a, const std::set<int>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

struct AdapterCase {
    int16_t adapterCode;
    std::set<int> shown;
};

const std::string kCga = "This image requires a CGA screen.";
const std::string kEga = "This image requires an EGA screen.";
const std::string kVga = "This image requires a VGA screen.";
const std::string kHercules = "This image requires a Hercules screen.";
const std::string kNotValid = "This image isn't a VALID Graphics PCX file.";

// What a display must be for each type, 0 to 21.
std::string NeededFor(int type) {
    // The order matters: types 2 to 5 reach the second test only because 0 and 1 have already
    // returned. Types 6 to 8 and 10 to 21 fall through to VGA.
    if (type <= 1) return kCga;
    if (type <= 5) return kEga;
    if (type == 9) return kHercules;
    return kVga;
}

TEST(ShowImageRules, EachAdapterShowsWhatItsHardwareDrawsAndNamesWhatTheRestNeeds) {
    const std::set<int> vga = Join(Range(0, 8), Range(10, 21));
    const std::set<int> mcga = {0, 1, 6, 8};
    // Codes 0, 12 and -1 lie outside 1 to 11; their empty sets demand a refusal for each type.
    const AdapterCase cases[] = {
        {1, {}},          {2, {9}},         {3, {0, 1}}, {4, {4}},    {5, Range(0, 5)}, {6, vga},
        {7, vga},         {8, mcga},        {9, mcga},   {10, Range(0, 5)}, {11, vga},
        {0, {}},          {12, {}},         {-1, {}},
    };
    for (const AdapterCase& c : cases) {
        for (int type = 0; type <= 21; ++type) {
            SCOPED_TRACE("AdapterCode " + std::to_string(c.adapterCode) + ", type " + std::to_string(type));
            ImageVerdict verdict = JudgeImageType(int16_t(type), c.adapterCode);
            if (c.shown.count(type)) {
                EXPECT_EQ(verdict, ImageVerdict::Show);
            } else {
                // The message depends on the type alone: type 2 asks for an EGA on adapter 8 just
                // as on adapter 1.
                EXPECT_EQ(Message(verdict), NeededFor(type));
            }
        }
    }
}

// The display check sees only the kit's types; whatever else comes (the
// kit's error codes, a value beyond the table) is not a valid picture, on
// every display, the ones that show nothing included.
TEST(ShowImageRules, ErrorCodesAndUnknownTypesAreNotValidOnEveryAdapter) {
    for (int16_t adapterCode = 1; adapterCode <= 11; ++adapterCode)
        for (int16_t type : {-1, -5, -6, -10, -32768, 22, 100, 32767}) {
            SCOPED_TRACE("AdapterCode " + std::to_string(adapterCode) + ", type " + std::to_string(type));
            EXPECT_EQ(JudgeImageType(type, adapterCode), ImageVerdict::NotValid);
            EXPECT_EQ(Message(JudgeImageType(type, adapterCode)), kNotValid);
        }
}

TEST(ShowImageRules, ShownPicturesHaveNoMessage) {
    EXPECT_EQ(VerdictMessage(ImageVerdict::Show).length, 0);
}
}  // namespace
