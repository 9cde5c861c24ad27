// Each hostile file shown through GLANCE over a held program, on each kind
// of display, with the write guards on: from the hot key to the pop-down
// only GLANCE's own memory, the interrupt frames on the program's stack and
// the page being shown or drawn may be written. Each must end in a picture,
// a partial picture or a message, within its instruction budget, and the
// program must find everything as it left it.
#include <gtest/gtest.h>

#include "hostile_files.h"
#include "popup_rig.h"
#include "soak_paths.h"

namespace hostile {
namespace {

using rig::Outcome;
using rig::PopupRig;
using rig::Shown;
using testpc::Adapter;

constexpr const char* kNotValid = "This image isn't a VALID Graphics PCX file.";
constexpr int16_t kNotPcx = -5, kNoType = -6, kUnknownSizeType = 7;

struct Display {
    Adapter adapter;
    const char* name;
    uint32_t typesShown;  // bit per display type
};
constexpr uint32_t Types(int first, int last) { return ((2u << last) - 1) & ~((1u << first) - 1); }
constexpr Display kDisplays[] = {
    {Adapter::VgaColour, "Vga", Types(0, 8) | Types(10, 21)},
    {Adapter::EgaColour, "Ega", Types(0, 5)},
    {Adapter::Cga, "Cga", Types(0, 1)},
    {Adapter::Hercules, "Hercules", Types(9, 9)},
    {Adapter::Tseng, "Tseng", Types(0, 8) | Types(10, 21)},
};

// The display memory a type's page 1 takes (its one page where it has one):
// the kit may draw there and nowhere else.
std::vector<testpc::AddressRange> DrawPage(int16_t type) {
    switch (type) {
    case 0: case 1: return {{0, 8000}, {0x2000, 0x2000 + 8000}};  // even rows, odd rows
    case 2: return {{0x2000, 0x2000 + 8000}};
    case 3: return {{0x4000, 0x4000 + 16000}};
    case 4: case 5: return {{0x8000, 0x8000 + 28000}};
    case 6: case 7: return {{0, 38400}};
    case 8: return {{0, 64000}};
    case 9: return {{0, 0x10000}};  // the card's switch to graphics clears both pages
    case 10: case 14: case 15: case 18: return {{0, 60000}};
    case 11: return {{0, 640 * 350}};
    case 12: case 17: case 20: return {{0, 640 * 480}};
    case 16: case 19: return {{0, 640 * 400}};
    default: return {{0, 800 * 600}};
    }
}

struct Case {
    const Display* display;
    size_t file;
};

// For gtest's listing: the case by its name, not its bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.display->name << " " << HostileFiles()[c.file].name;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string file = HostileFiles()[info.param.file].name;
    file = file.substr(0, file.find('.'));
    return std::string(info.param.display->name) + "_" + file;
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    const size_t files = HostileFiles().size();
    for (const Display& d : kDisplays)
        for (size_t f = 0; f < files; ++f) cases.push_back({&d, f});
    return cases;
}

class HostileFileShown : public ::testing::TestWithParam<Case> {};

TEST_P(HostileFileShown, EndsInAPictureOrAMessageAndLeavesAllAsItWas) {
    const Display& display = *GetParam().display;
    const HostileFile file = HostileFiles()[GetParam().file];
    SCOPED_TRACE(file.name + ", " + file.what + ", on " + display.name);
    testpc::MachineConfig config;
    config.adapter = display.adapter;
    config.instructionBudget = 40'000'000;  // a Run is a tick or a few: far more is a hang
    PopupRig r(rig::kPaths, config);
    r.pc().Files().AddFile(file.name, file.bytes);
    r.Start();
    r.Ticks(2);

    rig::Snapshot before = r.Hold();
    const int criticalBefore = r.pc().CriticalErrorsRaised();
    const uint64_t shellHandlerBefore = r.pc().InterruptsIssued(0x24);
    r.PopUp();
    std::vector<std::string> listed = r.ListedNames();
    switch (file.mishap) {
    case Mishap::None: break;
    case Mishap::Shrinks:
        r.pc().Files().AddFile(file.name,
                               std::vector<uint8_t>(file.bytes.begin(), file.bytes.begin() + kShrunkSize));
        break;
    case Mishap::Vanishes: r.pc().Files().Remove("\\" + file.name); break;
    case Mishap::DriveFails: r.pc().FailDrive('C'); break;
    case Mishap::ReadsFail: r.pc().FailFile(file.name); break;
    }

    const int16_t type = file.type == kNoType ? kUnknownSizeType : file.type;
    std::vector<testpc::AddressRange> pages;
    if (type >= 0) pages = DrawPage(type);
    if (type == 8 || type >= 11) pages.push_back(DrawPage(8)[0]);  // an 8-bit picture may move to 13h
    r.GuardPopup(before, pages);
    r.Choose(file.name, listed);
    Outcome o = r.AwaitOutcome(400);
    const bool shows = type >= 0 && (display.typesShown >> type & 1);
    if (file.type == kNotPcx || !file.drawable) {
        EXPECT_EQ(o.message, kNotValid);
    } else if (shows) {
        EXPECT_TRUE(o.shown == Shown::Graphics || (o.shown == Shown::TextWait && type >= 10))
            << "shown " << int(o.shown) << ": " << o.message;
    } else {
        EXPECT_EQ(o.shown, Shown::Message);
        EXPECT_EQ(o.message.rfind("This image requires a", 0), 0u) << o.message;
    }
    r.Dismiss();
    r.Unguard();

    if (file.mishap == Mishap::DriveFails || file.mishap == Mishap::ReadsFail) {
        EXPECT_GT(r.pc().CriticalErrorsRaised(), criticalBefore) << "the drive was never asked";
        EXPECT_EQ(r.pc().InterruptsIssued(0x24), shellHandlerBefore) << "DOS's own critical-error handler ran";
    }
    EXPECT_EQ(r.pc().DosPromptsShown(), 0);
    rig::Snapshot after = r.TakeInSpin();
    std::vector<std::string> d = PopupRig::Differences(before, after);
    EXPECT_TRUE(d.empty()) << ::testing::PrintToString(d);
    std::vector<std::string> baseline = r.BaselineDifferences();
    EXPECT_TRUE(baseline.empty()) << ::testing::PrintToString(baseline);

    if (file.mishap == Mishap::DriveFails) r.pc().FailDrive('C', {2, 0});
    if (file.mishap == Mishap::ReadsFail) r.pc().FailFile(file.name, {2, 0});
    r.Release();
    r.Ticks(3);
    soak::Status status = r.Status();
    EXPECT_EQ(status.firstMismatchCheck, soak::kChecks) << "the program found check " << status.firstMismatchCheck;
}

INSTANTIATE_TEST_SUITE_P(AllDisplays, HostileFileShown, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
}  // namespace hostile
