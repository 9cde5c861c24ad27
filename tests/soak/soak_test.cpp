// A long day under GLANCE: a thousand pop-ups over a program that keeps
// working, each with a random choice and random keys typed during and
// between them. After every pop-up the program must find itself as it was,
// and so must the test from outside.
//   SOAK_POPUPS=n   another count (default 1000)
//   SOAK_SEED=n     another seed (default 2026)
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <stdexcept>

#include "hostile_files.h"
#include "popup_rig.h"
#include "soak_paths.h"

namespace rig {
namespace {

// One guest machine runs the soak program throughout while pop-ups are called over it, with
// moments, choices and keys drawn from one seeded generator. Each pass types to the program,
// brings it to the chosen moment, takes a snapshot, works the pop-up through to its end, and
// compares a second snapshot with the first. Mishaps to files are applied and undone within the
// pass, so later passes find the files whole. At the end the program is told to stop, and its data
// file is checked again from the host.
constexpr const char* kTextFile = "NOTES.TXT";
// Linear addresses in the BIOS data area. Snapshot bytes in biosVideo are indexed from the first,
// so the cursor of page zero is at indexes 7 and 8.
constexpr uint32_t kBiosVideo = 0x449, kPageZeroCursor = 0x450;
constexpr const char* kNotValid = "This image isn't a VALID Graphics PCX file.";
constexpr int16_t kNotPcx = -5, kHerculesType = 9;

// An unset or empty variable gives the fallback. Text that doesn't begin with a number reads as 0,
// which for the count means no pop-ups at all.
uint64_t FromEnvironment(const char* name, uint64_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

// A null file stands for both Esc and the plain text file; the name tells them apart.
struct Choice {
    std::string name;  // empty: Esc
    const hostile::HostileFile* file = nullptr;
};

// The order must match kMomentNames, which is indexed by these values, and the count must match
// the rng() % 4 that picks one.
enum class Moment { Held, InBiosRead, InDosRead, Working };
constexpr const char* kMomentNames[] = {"held in its spin", "in a BIOS key read", "in a DOS key read", "working"};

const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
const char* const kPickerKeys[] = {"Up", "Down", "PgUp", "PgDn", "Home", "End"};

// The length runs from 0 to most inclusive, so an empty string is a normal result. The - 1 keeps
// the terminating zero of kLetters from being drawn.
std::string RandomLetters(std::mt19937& rng, int most) {
    std::string s(size_t(rng() % (most + 1)), ' ');
    for (char& c : s) c = kLetters[rng() % (sizeof kLetters - 1)];
    return s;
}

// Called after the picker's names have been read and before the choice is made, so the pop-up has
// listed a file that then changes under it.
void Apply(PopupRig& r, const hostile::HostileFile& f) {
    switch (f.mishap) {
    case hostile::Mishap::None: break;
    case hostile::Mishap::Shrinks:
        r.pc().Files().AddFile(f.name, std::vector<uint8_t>(f.bytes.begin(), f.bytes.begin() + hostile::kShrunkSize));
        break;
    case hostile::Mishap::Vanishes: r.pc().Files().Remove("\\" + f.name); break;
    case hostile::Mishap::DriveFails: r.pc().FailDrive('C'); break;
    case hostile::Mishap::ReadsFail: r.pc().FailFile(f.name); break;
    }
}

// Has to reverse each case of Apply, because the same file can be drawn again. A shrunk file and a
// vanished one are both mended by adding the full bytes again.
void Undo(PopupRig& r, const hostile::HostileFile& f) {
    switch (f.mishap) {
    case hostile::Mishap::None: break;
    case hostile::Mishap::Shrinks:
    case hostile::Mishap::Vanishes: r.pc().Files().AddFile(f.name, f.bytes); break;
    case hostile::Mishap::DriveFails: r.pc().FailDrive('C', {2, 0}); break;
    case hostile::Mishap::ReadsFail: r.pc().FailFile(f.name, {2, 0}); break;
    }
}

TEST(Soak, AThousandPopUpsLeaveTheProgramAsItWas) {
    const uint64_t popups = FromEnvironment("SOAK_POPUPS", 1000);
    const uint64_t seed = FromEnvironment("SOAK_SEED", 2026);
    // Only the low 32 bits of the seed count, so seeds that differ by a multiple of 2^32 give the
    // same run.
    std::mt19937 rng(uint32_t(seed & 0xFFFFFFFF));

    testpc::MachineConfig config;
    config.adapter = testpc::Adapter::Tseng;
    config.instructionBudget = 50'000'000;
    PopupRig r(kPaths, config);

    std::vector<hostile::HostileFile> files = hostile::GoodPictures();
    for (hostile::HostileFile& f : hostile::HostileFiles()) files.push_back(std::move(f));
    for (const hostile::HostileFile& f : files) r.pc().Files().AddFile(f.name, f.bytes);
    r.pc().Files().AddFile(kTextFile, "Notes for the soak.\r\nNot a picture.\r\n");
    std::vector<Choice> choices = {{"", nullptr}, {kTextFile, nullptr}};
    // These pointers go into files, which must not grow from here on, or they would dangle.
    for (const hostile::HostileFile& f : files) choices.push_back({f.name, &f});

    r.Start();
    r.GuardWrites({{0xA0000, 0xC0000}});
    const auto started = std::chrono::steady_clock::now();
    const uint64_t instructionsAtStart = r.pc().InstructionsExecuted();
    std::map<std::string, int> tally;
    uint32_t roundsBefore = r.Status().rounds;

    std::string step;  // what the pop-up was doing, for a failure that throws
    // The try covers one pass. A failed ASSERT returns from the test, and so does the FAIL in the
    // handler, so the first such failure ends the soak. The traces are gone by the time an
    // exception is caught, which is why step repeats their text.
    for (uint64_t n = 1; n <= popups; ++n) try {
        SCOPED_TRACE("pop-up " + std::to_string(n) + " of seed " + std::to_string(seed));
        step = "pop-up " + std::to_string(n) + " of seed " + std::to_string(seed);
        // Between pop-ups the keys are the program's.
        std::string letters = RandomLetters(rng, 4);
        // Counted before typing, so that the comparison starts at the first of the new letters.
        uint16_t logged = r.Status().keyCount;
        if (!letters.empty()) r.TypeToProgram(letters);
        ASSERT_EQ(r.KeysLogged(logged), letters);

        const Choice& choice = choices[rng() % choices.size()];
        Moment moment = Moment(rng() % 4);
        // A drive that stops answering would fail the program's own file
        // too: it holds, and the drive answers again before it goes on.
        if (choice.file && choice.file->mishap == hostile::Mishap::DriveFails) moment = Moment::Held;
        Snapshot before;
        switch (moment) {
        case Moment::Held: before = r.Hold(); break;
        case Moment::InBiosRead:
            r.SetCommand(soak::kBlockBios);
            // The program stores readerStack before it reports the blocked state, so waiting for
            // the state makes that value fit for trimming the stacks later.
            r.WaitState(soak::kBlockedBios);
            break;
        case Moment::InDosRead:
            r.SetCommand(soak::kBlockDos);
            r.WaitState(soak::kBlockedDos);
            break;
        // Zero to two ticks let the hot key fall at different points of a round.
        case Moment::Working: r.Ticks(rng() % 3); break;
        }
        tally[kMomentNames[int(moment)]]++;
        step += std::string(", the program ") + kMomentNames[int(moment)] + ", " +
                (choice.name.empty() ? "Esc" : choice.name);
        SCOPED_TRACE(std::string("the program ") + kMomentNames[int(moment)]);
        if (moment != Moment::Held) before = r.Take();

        step += ": hot key";
        r.PopUp();
        std::vector<std::string> wander;
        // Up to three moves come first, so the choice doesn't always start from the same place in
        // the list.
        for (uint32_t k = rng() % 4; k > 0; --k) wander.push_back(kPickerKeys[rng() % 6]);
        r.Keys(wander);

        if (choice.name.empty()) {
            r.Escape();
            r.WaitPoppedDown();
            tally["Esc"]++;
        } else {
            step += ", choice";
            std::vector<std::string> listed = r.ListedNames();
            if (choice.file) Apply(r, *choice.file);
            r.Choose(choice.name, listed);
            step += ", outcome";
            Outcome o = r.AwaitOutcome();
            // A Tseng VGA shows every type but the Hercules card's.
            if (!choice.file || choice.file->type == kNotPcx || !choice.file->drawable) {
                EXPECT_EQ(o.message, kNotValid) << choice.name;
            } else if (choice.file->type == kHerculesType) {
                // Searching backwards from position 0 can match only at the very start, so this
                // tests a prefix. Files that aren't drawable were dealt with above, whatever their
                // type.
                EXPECT_EQ(o.message.rfind("This image requires a", 0), 0u) << choice.name << ": " << o.message;
            } else {
                EXPECT_EQ(o.shown, Shown::Graphics) << choice.name << ": " << o.message;
            }
            tally[o.shown == Shown::Message ? "messages" : o.shown == Shown::Graphics ? "pictures" : "nothing shown"]++;
            // Keys that give no key code must not end the wait.
            if (rng() % 2) {
                r.FinalKey("Shift");
                r.FinalKey("Ctrl");
                r.Ticks(1);
                ASSERT_TRUE(r.PopupActive()) << "a shift key ended the wait";
            }
            step += ", dismiss";
            if (o.shown != Shown::Nothing) r.Dismiss(rng() % 2 ? "Space" : "Esc");
            r.WaitPoppedDown();
            // The pop-up is down by now, and for a failed drive the program is still held: it is
            // released only further on, after the drive answers again.
            if (choice.file) Undo(r, *choice.file);
        }

        // Back in the program.
        step += ", back";
        if (moment == Moment::Held) {
            Snapshot after = r.TakeInSpin();
            // The held program does no work of its own, so no difference at all is excused here.
            std::vector<std::string> d = PopupRig::Differences(before, after);
            ASSERT_TRUE(d.empty()) << "after " << choice.name << ": " << ::testing::PrintToString(d);
            r.Release();
        } else {
            Snapshot after = r.Take();
            if (moment == Moment::Working) {
                // It went on writing its stack, screen and cursor: its own
                // checks watch those, and its registers.
                before.inSpin = after.inSpin = false;
                before.stack = after.stack;
                before.screen = after.screen;
                before.cursor = after.cursor;
                // MoveCursor has the BIOS rewrite these two bytes each round. Only they are copied
                // over; the rest of biosVideo is still compared.
                for (uint32_t at = kPageZeroCursor; at < kPageZeroCursor + 2; ++at)
                    before.biosVideo[at - kBiosVideo] = after.biosVideo[at - kBiosVideo];
            } else {
                // Blocked in a read: its own stack lies above the read's calls.
                size_t own = size_t(0x10000 - r.Status().readerStack);
                // Keeps only the end of each stack, from readerStack up to the top of the segment.
                // With readerStack at FE00h, own is 200h, so the last 512 bytes stay. The min
                // keeps a shorter snapshot whole.
                for (Snapshot* s : {&before, &after})
                    s->stack.erase(s->stack.begin(), s->stack.end() - std::min(own, s->stack.size()));
            }
            std::vector<std::string> d = PopupRig::Differences(before, after);
            ASSERT_TRUE(d.empty()) << "after " << choice.name << ": " << ::testing::PrintToString(d);
        }
        if (moment == Moment::InBiosRead || moment == Moment::InDosRead) {
            uint16_t from = r.Status().keyCount;
            // This key must reach the read that was waiting under the pop-up. It also sets the
            // program working again, as WaitInRead puts the command back to kRun once it has a
            // key.
            r.TypeToProgram("q");
            ASSERT_EQ(r.KeysLogged(from), "q") << "the read the pop-up interrupted";
        }
        std::vector<std::string> baseline = r.BaselineDifferences();
        ASSERT_TRUE(baseline.empty()) << ::testing::PrintToString(baseline);
        // Gives the program time to run its own checks before its status is read.
        r.Ticks(1);
        soak::Status status = r.Status();
        ASSERT_EQ(status.firstMismatchCheck, soak::kChecks)
            << "the program found check " << status.firstMismatchCheck << " wrong in round "
            << status.firstMismatchRound << " (spin bits " << status.spinMismatchBits << ")";
        // Without this a program that had stopped would pass, since it would find no mismatches
        // either.
        ASSERT_GT(status.rounds, roundsBefore) << "the program stopped working";
        roundsBefore = status.rounds;
    } catch (const std::exception& e) {
        FAIL() << step << ": " << e.what();
    }

    r.SetCommand(soak::kStop);
    testpc::RunResult end = r.pc().Run(testpc::Until::Exit());
    ASSERT_EQ(end.reason, testpc::StopReason::Exited);
    EXPECT_EQ(end.returnCode, 0) << r.pc().Stdout();
    EXPECT_NE(r.pc().Stdout().find("mismatches=0 file=ok"), std::string::npos) << r.pc().Stdout();
    // The file as the host sees it: the newest record of each slot.
    soak::Status status = r.Status();
    std::optional<std::vector<uint8_t>> data = r.pc().Files().Read(soak::kDataFile);
    ASSERT_TRUE(data.has_value());
    const uint32_t ring = 2048, written = status.records;
    // Until the ring is full the file grows by 16 bytes a record; after that it stays at 2048 * 16
    // = 32768 bytes.
    ASSERT_EQ(data->size(), size_t(std::min(written, ring)) * soak::kRecordBytes);
    for (uint32_t slot = 0; slot < std::min(written, ring); ++slot) {
        uint32_t newest = written - 1;
        uint8_t want[soak::kRecordBytes];
        // Steps back from the newest record to the latest one in this slot. With newest 5000,
        // which lies in slot 904, slot 904 gives 5000, slot 905 steps back 2047 to 2953, and slot
        // 0 steps back 904 to 4096. Adding ring keeps the difference from going below zero.
        soak::RecordBytes(newest - (newest % ring + ring - slot) % ring, want);
        ASSERT_TRUE(std::equal(want, want + soak::kRecordBytes, data->begin() + slot * soak::kRecordBytes)) << slot;
    }

    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("soak: %llu pop-ups, %llu guest instructions, %u program rounds, %u records, %u keys, %.1f s\n",
                (unsigned long long)popups, (unsigned long long)(r.pc().InstructionsExecuted() - instructionsAtStart),
                status.rounds, status.records, status.keyCount, seconds);
    // The zeros are fixed text: a difference found in any pass would have ended the test before
    // this line.
    std::printf("soak: 0 guarded writes, 0 hangs, 0 differences;");
    // Each pop-up is counted twice, once under its moment and once under how it ended.
    for (auto& [what, count] : tally) std::printf(" %s %d,", what.c_str(), count);
    std::printf("\n");
}

}  // namespace
}  // namespace rig
