// The soak is only as good as its checks: each thing a pop-up could leave
// changed is changed here by hand, with no pop-up at all, and the program
// or the rig must say so.
#include <gtest/gtest.h>

#include <functional>

#include "popup_rig.h"
#include "soak_paths.h"

namespace rig {
namespace {

// Each row of a table makes one change in the guest while the program holds in its spin, and names
// who has to notice: a check of the program, the rig's comparisons, or both. The first test gives
// every row a fresh machine, takes a snapshot on each side of the change, then releases the
// program and waits for its count to rise. The second test changes nothing and demands a clean
// run, which shows that the checks don't fire by themselves.
struct Corruption {
    const char* what;
    // Done while the program holds in its spin.
    std::function<void(PopupRig&, const Snapshot&)> change;
    int programCheck;   // the check the program counts, or -1
    bool rigSees;       // the rig's before-and-after comparison reports it
};

void WriteByteAt(PopupRig& r, uint32_t linear, uint8_t value) { r.pc().WriteBytes(linear, {value}); }

const Corruption kCorruptions[] = {
    {"a register's high half",
     [](PopupRig& r, const Snapshot& s) {
         testpc::CpuRegisters regs = s.registers;
         // Bit 16 is the lowest bit of EBX's upper half, so BX stays the same and a comparison of
         // 16-bit registers alone would miss the change.
         regs.ebx ^= 0x00010000;
         r.pc().SetRegisters(regs);
     },
     soak::kRegisters, true},
    {"the direction flag",
     [](PopupRig& r, const Snapshot& s) {
         testpc::CpuRegisters regs = s.registers;
         regs.flags ^= 0x0400;
         r.pc().SetRegisters(regs);
     },
     soak::kRegisters, true},
    {"DS",
     [](PopupRig& r, const Snapshot& s) {
         testpc::CpuRegisters regs = s.registers;
         regs.ds ^= 1;
         r.pc().SetRegisters(regs);
     },
     soak::kRegisters, true},
    {"a word the program pushed",
     [](PopupRig& r, const Snapshot& s) {
         // SP itself stays as it was; the sum is cut to 16 bits so that the offset stays within
         // the stack segment.
         WriteByteAt(r, testpc::Machine::Linear(s.registers.ss, uint16_t(s.registers.sp() + 4)), 0x77);
     },
     soak::kStack, true},
    {"a screen cell",
     [](PopupRig& r, const Snapshot&) { WriteByteAt(r, 0xB8000 + 160 * 20 + 9, 0x4E); }, soak::kScreen, true},
    {"the cursor's shape",
     [](PopupRig& r, const Snapshot&) { r.pc().WriteWord(0x40, 0x60, 0x0607); }, soak::kCursor, true},
    {"an entry of the job file table",
     [](PopupRig& r, const Snapshot&) { WriteByteAt(r, testpc::Machine::Linear(r.soakPsp(), 0x18 + 7), 0x03); },
     soak::kHandles, true},
    {"the data file's contents",
     [](PopupRig& r, const Snapshot&) { r.pc().Files().AddFile("SOAK.DAT", std::vector<uint8_t>{}); }, soak::kFile,
     false},
    {"an interrupt vector",
     [](PopupRig& r, const Snapshot&) { r.pc().WriteWord(0, 0x60 * 4, 0x1234); }, -1, true},
    {"the size of a memory block",
     [](PopupRig& r, const Snapshot&) {
         // DOS keeps a block's header in the paragraph just before it, with the size in paragraphs
         // as the word at offset 3.
         uint16_t mcb = uint16_t(r.soakPsp() - 1);
         r.pc().WriteWord(mcb, 3, uint16_t(r.pc().ReadWord(mcb, 3) - 1));
     },
     -1, true},
};

TEST(SoakChecks, EachChangeAPopUpCouldMakeIsSeen) {
    for (const Corruption& c : kCorruptions) {
        SCOPED_TRACE(c.what);
        testpc::MachineConfig config;
        config.adapter = testpc::Adapter::Tseng;
        PopupRig r(kPaths, config);
        r.Start();
        r.Ticks(4);
        Snapshot before = r.Hold();
        ASSERT_EQ(r.Status().firstMismatchCheck, soak::kChecks) << "a mismatch before any change";
        c.change(r, before);
        Snapshot after = r.TakeInSpin();
        std::vector<std::string> differences = PopupRig::Differences(before, after);
        std::vector<std::string> baseline = r.BaselineDifferences();
        differences.insert(differences.end(), baseline.begin(), baseline.end());
        // This works both ways: where rigSees is false, as for the emptied data file, a reported
        // difference fails the test too.
        EXPECT_EQ(!differences.empty(), c.rigSees);
        // A row with -1 has no counter to wait for, and -1 must not index mismatches.
        if (c.programCheck < 0) continue;
        r.Release();
        for (int tick = 0; tick < 60 && r.Status().mismatches[c.programCheck] == 0; ++tick) r.Ticks(1);
        soak::Status status = r.Status();
        EXPECT_GT(status.mismatches[c.programCheck], 0);
        // The first complaint must come from the expected check, not from another that tripped
        // over the same change earlier.
        EXPECT_EQ(status.firstMismatchCheck, c.programCheck);
    }
}

// Without any change, many rounds find nothing and the file comes out right.
TEST(SoakChecks, UndisturbedTheProgramFindsNothingAndItsFileIsRight) {
    testpc::MachineConfig config;
    PopupRig r(kPaths, config);
    r.Start();
    r.TypeToProgram("hello");
    r.Ticks(200);
    r.SetCommand(soak::kStop);
    testpc::RunResult end = r.pc().Run(testpc::Until::Exit());
    EXPECT_EQ(end.reason, testpc::StopReason::Exited);
    EXPECT_EQ(end.returnCode, 0) << r.pc().Stdout();
    soak::Status s = r.Status();
    // Over 200 rounds include at least 12 read-backs, since one comes every 16 rounds.
    EXPECT_GT(s.rounds, 200u);
    EXPECT_EQ(s.firstMismatchCheck, soak::kChecks);
    EXPECT_EQ(r.KeysLogged(0), "hello");
    EXPECT_NE(r.pc().Stdout().find("mismatches=0 file=ok"), std::string::npos) << r.pc().Stdout();
}

}  // namespace
}  // namespace rig
