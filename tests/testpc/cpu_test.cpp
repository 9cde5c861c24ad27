// Interrupt delivery through the vector table and chaining through guest handlers.
#include "testpc/fixture.h"

namespace {

// Bit masks in the FLAGS word: 40h is bit 6 (ZF), 01h is bit 0 (CF).
constexpr uint16_t kZero = 0x40, kCarry = 0x01;

class CpuTest : public testpc::TestPc {
protected:
    // The guest leaves its findings in its own segment. They are read from the PSP segment after
    // the run, so the offset is the one the guest itself used.
    uint16_t Result(uint16_t offset) { return pc().ReadWord(pc().Program().psp, offset); }
};

// An IRET restores the caller's FLAGS from the stack, so a result in carry or zero is easily lost
// when a hook chains on. The guest stores the flags it got back, and the test checks both values
// of each bit.
TEST_F(CpuTest, FlagsResultsReachTheCallerThroughChainedHandlers) {
    auto r = Start(GUEST_DIR "/chain.COM");
    ASSERT_EQ(r.reason, testpc::StopReason::Exited);
    EXPECT_TRUE(Result(0x200) & kCarry) << "failing open through the hook";
    // DOS error 2, file not found.
    EXPECT_EQ(Result(0x202), 2);
    EXPECT_FALSE(Result(0x204) & kCarry) << "working call through the hook";
    EXPECT_TRUE(Result(0x206) & kZero) << "empty buffer through the jmp-far chain";
    EXPECT_FALSE(Result(0x208) & kZero);
    // INT 16h returns the scan code in AH and the character in AL: 1Eh is the A key, 61h is 'a'.
    EXPECT_EQ(Result(0x20A), 0x1E61);
    EXPECT_EQ(Result(0x20C), 6) << "INT 21h calls through the guest handler";
    EXPECT_EQ(Result(0x20E), 3) << "INT 16h calls through the guest handler";
    // The machine's own count has to agree with the one the guest kept at 020Eh.
    EXPECT_EQ(pc().InterruptsIssued(0x16), 3u);
}

}  // namespace

namespace {

class IrqTest : public testpc::TestPc {
protected:
    uint16_t Result(uint16_t offset) { return pc().ReadWord(pc().Program().psp, offset); }
};

// The timer handler waits with interrupts enabled while a key is requested.
TEST_F(IrqTest, KeyboardNestsInTheTimerHandlerOnlyAfterItsEndOfInterrupt) {
    struct Case {
        const char* tail;
        bool nests;
    };
    config.instructionBudget = 20'000'000;
    for (Case c : {Case{" E", true}, Case{"", false}}) {
        // Each case gets a fresh machine, which hides the fixture's pc(), so no interrupt state
        // carries over. The budget must be in config before this line copies it into the run.
        testpc::Machine pc(config);
        pc.Load(pc.AddProgram(GUEST_DIR "/irqnest.COM"), c.tail);
        pc.Run(testpc::Until::Instructions(300));  // handlers in, keyboard masked
        pc.PressKey("X");
        auto r = pc.Run();
        ASSERT_EQ(r.reason, testpc::StopReason::Exited) << c.tail;
        uint16_t psp = pc.Program().psp;
        uint16_t inside = pc.ReadWord(psp, 0x200), total = pc.ReadWord(psp, 0x202);
        if (c.nests)
            EXPECT_GE(inside, 1) << "with early EOI the keyboard interrupt nests";
        else
            EXPECT_EQ(inside, 0) << "without EOI IRQ 1 waits behind IRQ 0 in service";
        EXPECT_GE(total, 1) << "the key arrives in the end either way";
    }
}

// The guest stores pairs of readings. The first pair must be equal; in the second, 7 at 0204h
// would require exactly 8 at 0206h, so one pending tick is delivered once.
TEST_F(IrqTest, StiHoldsOffAPendingInterruptForOneInstruction) {
    config.instructionsPerTick = 2000;
    ASSERT_EQ(Start(GUEST_DIR "/shadow.COM").reason, testpc::StopReason::Exited);
    EXPECT_EQ(Result(0x202), Result(0x200)) << "no interrupt between sti and cli";
    EXPECT_EQ(Result(0x206), Result(0x204) + 1) << "the pending tick comes after the nop";
}

TEST_F(IrqTest, TicksAdvanceTheBiosCounterAtTheConfiguredRate) {
    config.instructionsPerTick = 1000;
    // The run is stopped by the tick count, not by the guest's exit, and both counters must then
    // read exactly 25.
    Start(GUEST_DIR "/idle.COM", "", testpc::Until::Ticks(25));
    EXPECT_EQ(pc().BiosTicks(), 25u);
    EXPECT_EQ(pc().TicksElapsed(), 25u);
}

class GuardTest : public testpc::TestPc {};

TEST_F(GuardTest, GuestFaultsFailLoudlyWithWhereAndWhat) {
    struct Case {
        const char* name;
        std::vector<uint8_t> code;
        const char* message;
    };
    // None of these snippets ends with an exit call, since each has to fault first.
    const Case cases[] = {
        {"unimplemented interrupt", {0xCD, 0x66}, "interrupt 66h is not implemented"},
        {"unimplemented function", {0xB4, 0x99, 0xCD, 0x21}, "INT 21h function AH=99h"},
        {"invalid opcode", {0x0F, 0xFF}, "invalid opcode"},
        {"write into ROM", {0xB8, 0x00, 0xF0, 0x8E, 0xC0, 0x26, 0xC6, 0x06, 0x00, 0x00, 0x01}, "write into ROM"},
        {"hang", {0xEB, 0xFE}, "without finishing"},
        {"halt with interrupts off", {0xFA, 0xF4}, "halted with interrupts disabled"},
        {"key wait in an exit run", {0xB4, 0x00, 0xCD, 0x16}, "waits for a key"},
    };
    for (const Case& c : cases) {
        testpc::MachineConfig cfg;
        // The jump to itself (EB FE) ends only when this budget runs out, so a small one keeps
        // that case short.
        cfg.instructionBudget = 2'000'000;
        testpc::Machine pc(cfg);
        pc.Files().AddFile("\\T.COM", c.code);
        try {
            pc.RunProgram("T.COM");
            // Unlike FAIL, this records the failure without leaving the test, so the remaining
            // cases still run.
            ADD_FAILURE() << c.name << ": no fault";
        } catch (const testpc::GuestFault& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("CS:IP="), std::string::npos) << c.name;
        }
    }
}

// The second write goes to 0000:0180h, linear 00180h, which is the table entry of vector 60h (60h
// * 4 = 180h).
TEST_F(GuardTest, WritesOutsideTheAllowedRangesFail) {
    // mov ax,B800h; mov es,ax; mov byte [es:0],41h (allowed); then mov byte [0],0 at 0000:0000? -> the IVT
    const std::vector<uint8_t> code = {0xB8, 0x00, 0xB8, 0x8E, 0xC0, 0x26, 0xC6, 0x06, 0x00, 0x00, 0x41,
                                       0x31, 0xC0, 0x8E, 0xC0, 0x26, 0xC6, 0x06, 0x80, 0x01, 0x00, 0xCD, 0x20};
    pc().Files().AddFile("\\T.COM", code);
    pc().Load("T.COM");
    // Set between Load and Run, so the limit is in place before the guest's first instruction.
    pc().SetAllowedWrites({{0xB8000, 0xC0000}});
    try {
        pc().Run();
        FAIL() << "no fault";
    } catch (const testpc::GuestFault& e) {
        EXPECT_NE(std::string(e.what()).find("outside the allowed ranges at linear 00180"), std::string::npos) << e.what();
    }
    EXPECT_EQ(pc().CharAt(1, 1), 'A') << "the allowed write went through";
}

TEST_F(GuardTest, RunsAreDeterministic) {
    // Builds a new machine per call and returns two measures: the instruction count shows a change
    // in length, the word at 0200h a change in how the interrupts nested.
    auto once = [&] {
        testpc::Machine pc(config);
        pc.Load(pc.AddProgram(GUEST_DIR "/irqnest.COM"), " E");
        pc.Run(testpc::Until::Instructions(300));
        pc.PressKey("X");
        pc.Run();
        return std::pair(pc.InstructionsExecuted(), pc.ReadWord(pc.Program().psp, 0x200));
    };
    EXPECT_EQ(once(), once());
}

}  // namespace
