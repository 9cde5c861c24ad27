// The resident kernel's rules for a safe moment, each shown with the guest
// programs that make a real PC unsafe: slow handlers below GLANCE, a
// critical-error prompt, upper memory, a break check in every DOS call.
#include "glance_fixture.h"

namespace glance_test {
namespace {

constexpr uint16_t kSlowBiosTicks = 0x103;  // SLOWBIOS: ticks a slow call lasts
constexpr uint16_t kSlowCallGo = 0x102, kSlowCallDone = 0x103, kSlowCallVector = 0x105;

class GlanceRules : public GlanceTest {
protected:
    // Runs until the pop-up is active, at most this many ticks; false if not.
    bool RunUntilPopup(int ticks) {
        for (int i = 0; i < ticks && KernelByte("PopupActive") == 0; ++i) Ticks(1);
        return KernelByte("PopupActive") == 0xFF;
    }
    // Runs in small steps until a pressed hot key has become a request.
    void RunUntilRequest() {
        for (int i = 0; i < 5000 && KernelWord("RequestTicks") == 0; ++i)
            Continue(testpc::Until::Instructions(500));
        ASSERT_EQ(KernelWord("RequestTicks"), 18);
    }
};

// A keyboard interrupt handler below GLANCE that enables interrupts and
// takes its time keeps IRQ 1 in service; a pop-up opened then would never
// see a key. A key that arrives while the request is pending holds the
// request (uncounted) until its interrupt has ended.
TEST_F(GlanceRules, NoPopupWhileAnotherInterruptIsInService) {
    StartGuest("SLOWKBD");
    StartGlance();
    StartVictim();
    pc().PressKeys("Alt+V");
    RunUntilRequest();
    pc().SendScanCodes({0x2A, 0xAA});  // left Shift: two ticks in the slow handler each
    Ticks(1);
    EXPECT_EQ(KernelByte("PopupActive"), 0) << "held while IRQ 1 is in service";
    EXPECT_EQ(KernelWord("RequestTicks"), 18) << "and not counted down";
    ASSERT_TRUE(RunUntilPopup(10));
    Ticks(4);
    ASSERT_TRUE(PickerShown()) << pc().ScreenUtf8();
    Keys("Down,Esc", 20);
    EXPECT_FALSE(PickerShown()) << "the picker got no key: opened inside the keyboard interrupt";
    EXPECT_EQ(KernelByte("PopupActive"), 0);
}

// The handler below GLANCE on the keyboard interrupt may be DOS's stack
// switcher, which expects interrupts disabled, as the CPU enters: GLANCE
// passes every key on that way, the hot key's scan code under another
// shift state too.
TEST_F(GlanceRules, KeysGoOnWithInterruptsDisabled) {
    constexpr uint16_t kEnteredEnabled = 0x102, kEnteredDisabled = 0x103;
    const uint16_t guest = StartGuest("IRQFLAG");
    StartGlance();
    StartVictim();
    Keys("A,V,Shift+V,Ctrl+V");
    EXPECT_EQ(pc().ReadByte(guest, kEnteredEnabled), 0);
    EXPECT_EQ(pc().ReadByte(guest, kEnteredDisabled), 12) << "every press and release, Shift and Ctrl too";
    EXPECT_FALSE(PickerShown());
}

// A slow BIOS call (or absolute disk call) in progress through each of
// GLANCE's counted handlers: the request waits, without counting down, for
// longer than 18 ticks, and is served once the call has returned.
void SlowCallHoldsTheRequest(uint8_t vector) {
    testpc::Machine m;
    ASSERT_EQ(m.RunProgram(m.AddProgram(kGuests / "SLOWBIOS.COM")).reason, testpc::StopReason::Resident);
    ASSERT_EQ(m.RunProgram(m.AddProgram(kGlanceExe)).reason, testpc::StopReason::Resident);
    const uint16_t glance = m.Program().loadSegment;
    m.RunProgram(m.AddProgram(kGuests / "SLOWCALL.COM"), "", testpc::Until::Ticks(2));
    const uint16_t caller = m.Program().psp;
    m.WriteByte(caller, kSlowCallVector, vector);
    m.WriteByte(caller, kSlowCallGo, 1);
    m.Run(testpc::Until::Ticks(2));
    ASSERT_EQ(m.ReadByte(glance, GlanceSymbol("BusyCount")), 1) << "raised for the call";
    m.PressKeys("Alt+V");
    m.Run(testpc::Until::Ticks(20));
    EXPECT_EQ(m.ReadByte(glance, GlanceSymbol("PopupActive")), 0) << "no pop-up during the call";
    EXPECT_EQ(m.ReadWord(glance, GlanceSymbol("RequestTicks")), 18) << "not counted down";
    for (int i = 0; i < 20 && m.ReadByte(caller, kSlowCallDone) == 0; ++i) m.Run(testpc::Until::Ticks(1));
    ASSERT_EQ(m.ReadByte(caller, kSlowCallDone), 1);
    m.Run(testpc::Until::Ticks(3));
    EXPECT_EQ(m.ReadByte(glance, GlanceSymbol("PopupActive")), 0xFF) << "served when the call is over";
    m.PressKeys("Esc");
    m.Run(testpc::Until::Ticks(4));
    EXPECT_EQ(m.ReadByte(glance, GlanceSymbol("PopupActive")), 0);
    EXPECT_EQ(m.ReadByte(glance, GlanceSymbol("BusyCount")), 0) << "lowered after the call";
}

TEST(GlanceBusyCount, EachCountedHandlerHoldsTheRequestUntilItsCallEnds) {
    for (uint8_t vector : {0x10, 0x13, 0x14, 0x16, 0x17, 0x25, 0x26}) {
        SCOPED_TRACE("INT " + std::to_string(vector >> 4) + std::to_string(vector & 15) + "h");
        SlowCallHoldsTheRequest(vector);
    }
}

// Exactly 18 counted ticks: after 17 busy ticks the request is still there
// and served once DOS is idle, after 18 it is gone.
TEST_F(GlanceRules, RequestExpiresAfterExactlyEighteenBusyTicks) {
    StartGlance();
    StartVictim();
    for (int busyTicks : {17, 18}) {
        SCOPED_TRACE(std::to_string(busyTicks) + " busy ticks");
        SetInDos(1);
        pc().PressKeys("Alt+V");
        RunUntilRequest();
        Ticks(uint64_t(busyTicks));
        EXPECT_EQ(KernelWord("RequestTicks"), 18 - busyTicks);
        SetInDos(0);
        Ticks(2);
        EXPECT_EQ(PickerShown(), busyTicks == 17) << pc().ScreenUtf8();
        if (PickerShown()) Keys("Esc");
        ASSERT_FALSE(PickerShown());
    }
}

// Only the make code is the hot key: V's release code with Alt held (its
// press went to the program before GLANCE was asked) makes no request.
TEST_F(GlanceRules, ReleaseCodeOfTheHotKeyIsNoHotKey) {
    StartGlance();
    StartVictim("K");
    pc().KeyDown("Alt");
    pc().SendScanCodes({0x2F | 0x80});
    Ticks(3);
    EXPECT_EQ(KernelWord("RequestTicks"), 0);
    EXPECT_FALSE(PickerShown());
    pc().KeyUp("Alt");
    Keys("Alt+V");
    EXPECT_TRUE(PickerShown()) << "the make code still is";
    Keys("Esc");
}

// Every interrupt 28h GLANCE receives reaches the previous handler once,
// also the one that serves a request.
TEST_F(GlanceRules, PreviousIdleHandlerSeesEveryInterrupt28h) {
    StartGlance();
    StartVictim("K");  // waits in BIOS function 00h: GLANCE issues interrupt 28h
    // Both ends of the count at the victim's empty key poll, which follows a
    // finished interrupt 28h: a tick can fall between an INT 28h and the
    // handler it reaches.
    Continue(testpc::Until::KeyWait());
    uint64_t issued = pc().IntInstructions(0x28), reached = pc().InterruptsIssued(0x28);
    Ticks(3);
    pc().PressKeys("Alt+V");
    ASSERT_TRUE(RunUntilPopup(5));
    Ticks(3);
    ASSERT_TRUE(PickerShown());
    Keys("Esc");
    ASSERT_FALSE(PickerShown());
    Ticks(3);
    Continue(testpc::Until::KeyWait());
    issued = pc().IntInstructions(0x28) - issued;
    reached = pc().InterruptsIssued(0x28) - reached;
    EXPECT_GT(issued, 3u);
    EXPECT_EQ(reached, issued);
}

// A BIOS key wait while DOS is busy in a call that is no character I/O
// (InDOS raised): the wait is no DOS idle. GLANCE issues no interrupt 28h
// there, and the request expires instead of opening a pop-up inside DOS.
TEST_F(GlanceRules, BiosKeyWaitInsideABusyDosIsNoIdle) {
    StartGlance();
    StartVictim("K");
    // In the key wait, not in one of the victim's DOS calls, whose end
    // would put InDOS back.
    Continue(testpc::Until::KeyWait());
    SetInDos(1);
    uint64_t idle = pc().IntInstructions(0x28);
    Keys("Alt+V", 30);
    EXPECT_FALSE(PickerShown()) << pc().ScreenUtf8();
    EXPECT_EQ(KernelWord("RequestTicks"), 0) << "expired";
    EXPECT_EQ(pc().IntInstructions(0x28), idle) << "no interrupt 28h issued inside a busy DOS";
    SetInDos(0);
    Ticks(3);
    EXPECT_FALSE(PickerShown());
    Keys("Alt+V");
    EXPECT_TRUE(PickerShown()) << "with DOS idle the wait serves it";
    Keys("Esc");
}

// COPY CON: DOS reads the console for handle 0 (function 3Fh) and waits for
// the key through INT 16h, InDOS raised; its wait issues no interrupt 28h.
// A pop-up started there would call DOS from inside that call (the test PC
// fails the run then). The request waits and expires, and the line reaches
// the file whole.
TEST_F(GlanceRules, HotKeyWhileDosReadsTheConsoleForAHandle) {
    StartGlance();
    pc().ClearStdout();
    StartGuest("COPYCON", "", testpc::Until::KeyWait());
    ASSERT_EQ(pc().InDosFlag(), 1) << "DOS waits inside function 3Fh";
    pc().TypeText("abc");
    Ticks(2);
    pc().PressKeys("Alt+V");
    Ticks(3);
    pc().TypeText("de");
    Ticks(25);
    EXPECT_EQ(KernelByte("PopupActive"), 0) << pc().ScreenUtf8();
    EXPECT_EQ(KernelWord("RequestTicks"), 0) << "expired inside the busy DOS";
    pc().TypeText("\r");
    testpc::RunResult end = Continue(testpc::Until::Exit());
    EXPECT_EQ(end.reason, testpc::StopReason::Exited);
    EXPECT_EQ(end.returnCode, 0);
    EXPECT_EQ(pc().Files().ReadText("X.TXT").value_or("(none)"), "abcde\r\n");
    Keys("Alt+V");
    EXPECT_TRUE(PickerShown()) << "at the prompt again the hot key works";
    Keys("Esc");
}

// DOS 2: the pop-up's PSP calls 50h and 51h are made with DOS's
// critical-error flag raised (DOS 2 uses the wrong stack for them from
// inside interrupt 28h otherwise), and the flag is lowered after.
TEST_F(GlanceRules, Dos2PspCallsOfThePopupRaiseTheCriticalErrorFlag) {
    config.dosMajor = 2;
    config.dosMinor = 11;
    StartGlance();
    const uint16_t spy = StartGuest("DOSSPY");
    const uint16_t flag = GlanceSymbol("CriticalFlagPointer");
    pc().WriteWord(spy, 0x10C, pc().ReadWord(glanceSegment, flag));
    pc().WriteWord(spy, 0x10E, pc().ReadWord(glanceSegment, uint16_t(flag + 2)));
    StartVictim();
    for (uint16_t count = 0x104; count < 0x10C; count += 2) pc().WriteWord(spy, count, 0);
    Keys("Alt+V");
    ASSERT_TRUE(PickerShown());
    Keys("Esc");
    ASSERT_FALSE(PickerShown());
    const uint16_t calls50 = pc().ReadWord(spy, 0x104), raised50 = pc().ReadWord(spy, 0x106);
    const uint16_t calls51 = pc().ReadWord(spy, 0x108), raised51 = pc().ReadWord(spy, 0x10A);
    EXPECT_EQ(calls50, 2) << "GLANCE's PSP, then the program's";
    EXPECT_EQ(calls51, 1);
    EXPECT_EQ(raised50, calls50);
    EXPECT_EQ(raised51, calls51);
    EXPECT_EQ(pc().CriticalErrorFlag(), 0);
}

// The program's critical-error handler asks "Abort, Retry, Fail?" and waits
// for the answer through DOS (InDOS may even be 0 then): no pop-up, neither
// from the timer (DOS in character input) nor from interrupt 28h issued in
// the wait; the request expires and the program ends with the answer's
// result.
TEST_F(GlanceRules, NoPopupDuringACriticalError) {
    for (const char* tail : {"", " I"}) {
        SCOPED_TRACE(tail[0] ? "the handler issues interrupt 28h" : "the handler waits in function 08h");
        testpc::Machine m;
        m.Files().AddFile("\\DATA.TXT", "data");
        ASSERT_EQ(m.RunProgram(m.AddProgram(kGlanceExe)).reason, testpc::StopReason::Resident);
        const uint16_t glance = m.Program().loadSegment;
        m.FailFile("C:\\DATA.TXT");
        m.ClearStdout();
        m.RunProgram(m.AddProgram(kGuests / "CRITASK.COM"), tail, testpc::Until::KeyWait());
        ASSERT_NE(m.Stdout().find("Abort, Retry, Fail?"), std::string::npos) << m.Stdout();
        ASSERT_EQ(m.CriticalErrorFlag(), 1);
        m.PressKeys("Alt+V");
        // 18 counted ticks; those that land inside the BIOS's key wait (one
        // in three here) do not count.
        m.Run(testpc::Until::Ticks(36));
        EXPECT_EQ(m.ReadByte(glance, GlanceSymbol("PopupActive")), 0) << m.ScreenUtf8();
        EXPECT_EQ(m.ReadWord(glance, GlanceSymbol("RequestTicks")), 0) << "expired meanwhile";
        m.PressKeys("F");
        testpc::RunResult end = m.Run(testpc::Until::Exit());
        EXPECT_EQ(end.reason, testpc::StopReason::Exited);
        EXPECT_EQ(end.returnCode, 1);
        EXPECT_NE(m.Stdout().find("READ FAILED"), std::string::npos) << m.Stdout();
        EXPECT_EQ(m.CriticalErrorsRaised(), 1);
    }
}

// With BREAK=ON any DOS call may issue INT 23h for a Ctrl-C in the keyboard
// buffer, the pop-up's own first calls included; the interrupted program's
// handler would end whichever process is current. The pop-up's own handler
// ignores it: the picker opens, and the program and GLANCE go on.
TEST_F(GlanceRules, CtrlCDuringThePopupEndsNeitherGlanceNorTheProgram) {
    config.breakOn = true;
    StartGlance();
    StartVictim();
    const uint32_t programBreak = pc().Vector(0x23);
    pc().PressKeys("Alt+V,Ctrl+C");
    Ticks(6);
    ASSERT_TRUE(PickerShown()) << pc().ScreenUtf8();
    EXPECT_EQ(pc().ReadWord(0x40, 0x1A), pc().ReadWord(0x40, 0x1C)) << "DOS took the Ctrl-C";
    Keys("Esc");
    ASSERT_FALSE(PickerShown());
    EXPECT_EQ(pc().Vector(0x23), programBreak) << "the program's handler is back";
    Keys("Alt+V");
    EXPECT_TRUE(PickerShown()) << "GLANCE still works";
    Keys("Esc");
    StopVictim();
    testpc::RunResult end = Continue(testpc::Until::Exit());
    EXPECT_EQ(end.reason, testpc::StopReason::Exited);
    EXPECT_EQ(end.returnCode, 0) << pc().Stdout();
    EXPECT_EQ(pc().ExitType(), 0) << "ended by itself, not by Ctrl-C";
}

// A copy loaded high (LOADHIGH) is found from conventional memory, and a
// copy in conventional memory from upper memory: the search walks every
// memory block, the upper ones included, and leaves their link as it was.
TEST(GlanceUpperMemory, AResidentCopyIsFoundWhereverEitherCopySits) {
    for (bool residentHigh : {true, false}) {
        SCOPED_TRACE(residentHigh ? "resident copy high, new copy low" : "resident copy low, new copy high");
        testpc::MachineConfig config;
        config.upperMemory = true;
        testpc::Machine m(config);
        const std::string glance = m.AddProgram(kGlanceExe);
        m.SetLoadHigh(residentHigh);
        ASSERT_EQ(m.RunProgram(glance).reason, testpc::StopReason::Resident);
        EXPECT_EQ(m.Program().psp >= 0xD000, residentHigh);
        const uint32_t keyboard = m.Vector(0x09);
        m.SetLoadHigh(!residentHigh);
        m.ClearStdout();
        testpc::RunResult second = m.RunProgram(glance);
        EXPECT_EQ(m.Program().psp >= 0xD000, !residentHigh);
        EXPECT_EQ(second.reason, testpc::StopReason::Exited);
        EXPECT_EQ(second.returnCode, 1);
        EXPECT_NE(m.Stdout().find("already resident"), std::string::npos) << m.Stdout();
        EXPECT_EQ(m.Vector(0x09), keyboard) << "the second copy hooked nothing";
        EXPECT_EQ(m.ReadByte(0x9FFF, 0), 'Z') << "upper memory unlinked again";
    }
}

}  // namespace
}  // namespace glance_test
