// GLANCE's resident kernel on the test PC: when a request is served,
// waits, or is dropped; which keys pass; what the interrupted program keeps.
#include "absolute_disk_program.h"
#include "glance_fixture.h"

namespace glance_test {
namespace {

class GlanceKernel : public GlanceTest {
protected:
    void SetUp() override {
        StartGlance();
        StartVictim();
    }
};

TEST_F(GlanceKernel, HotKeyIsServedAtTheNextTickWhenDosIsIdle) {
    pc().PressKeys("Alt+V");
    Ticks(3);
    EXPECT_TRUE(PickerShown()) << pc().ScreenUtf8();
    EXPECT_EQ(KernelWord("RequestTicks"), 0);
    EXPECT_EQ(KernelByte("PopupActive"), 0xFF);
    // The hot key never reached the keyboard buffer.
    EXPECT_EQ(pc().ReadWord(0x40, 0x1A), pc().ReadWord(0x40, 0x1C));
    Keys("Esc");
    EXPECT_FALSE(PickerShown());
    EXPECT_EQ(KernelByte("PopupActive"), 0);
}

TEST_F(GlanceKernel, BusyDosDelaysTheRequestAndIsServedWhenIdleAgain) {
    SetInDos(1);
    pc().PressKeys("Alt+V");
    Ticks(8);
    EXPECT_FALSE(PickerShown());
    uint16_t left = KernelWord("RequestTicks");
    EXPECT_GT(left, 0);
    EXPECT_LT(left, 18);  // counted down
    Keys("Alt+V", 1);
    EXPECT_GE(KernelWord("RequestTicks"), 17) << "pressed again: the count starts afresh";
    EXPECT_FALSE(PickerShown());
    SetInDos(0);
    Ticks(2);
    EXPECT_TRUE(PickerShown()) << pc().ScreenUtf8();
    Keys("Esc");
}

TEST_F(GlanceKernel, BusyDosForEighteenTicksDropsTheRequest) {
    SetInDos(1);
    pc().PressKeys("Alt+V");
    Ticks(24);
    EXPECT_EQ(KernelWord("RequestTicks"), 0);
    SetInDos(0);
    Ticks(5);
    EXPECT_FALSE(PickerShown());
}

// Time inside a BIOS call does not count against the request.
TEST_F(GlanceKernel, BiosCallInProgressHoldsTheRequestWithoutCounting) {
    SetKernelByte("BusyCount", 1);
    pc().PressKeys("Alt+V");
    Ticks(30);
    EXPECT_FALSE(PickerShown());
    EXPECT_EQ(KernelWord("RequestTicks"), 18);
    SetKernelByte("BusyCount", 0);
    Ticks(2);
    EXPECT_TRUE(PickerShown());
    Keys("Esc");
}

TEST_F(GlanceKernel, HotKeyDuringAPopupIsDropped) {
    Keys("Alt+V");
    ASSERT_TRUE(PickerShown());
    std::vector<uint8_t> picker = TextScreen();
    Keys("Alt+V", 3);
    EXPECT_EQ(KernelWord("RequestTicks"), 0);
    EXPECT_EQ(TextScreen(), picker);  // the picker saw no key
    Keys("Esc");
    EXPECT_FALSE(PickerShown());
    Ticks(5);
    EXPECT_FALSE(PickerShown());
}

TEST_F(GlanceKernel, RegistersFlagsStackDtaAndPspSurviveManyPopups) {
    testpc::CpuRegisters original = pc().Registers();
    testpc::CpuRegisters marked = original;
    marked.eax = 0x11112222;
    marked.ebx = 0x33334444;
    marked.ecx = 0x55556666;
    marked.edx = 0x77778888;
    marked.esi = 0x9999AAAA;
    marked.edi = 0xBBBBCCCC;
    marked.ebp = 0xDDDD0EEE;
    marked.es = 0x1234;
    marked.fs = 0x2345;
    marked.gs = 0x3456;
    marked.flags = uint16_t(original.flags | 0x0400);  // direction flag set
    pc().SetRegisters(marked);
    Ticks(1);
    testpc::CpuRegisters before = pc().Registers();
    for (int popup = 0; popup < 12; ++popup) {
        Keys("Alt+V");
        ASSERT_TRUE(PickerShown()) << "pop-up " << popup;
        Keys(popup % 2 ? "Down,Esc" : "Esc");
        ASSERT_FALSE(PickerShown()) << "pop-up " << popup;
        testpc::CpuRegisters now = pc().Registers();
        EXPECT_EQ(now.eax, before.eax);
        EXPECT_EQ(now.ebx, before.ebx);
        EXPECT_EQ(now.ecx, before.ecx);
        EXPECT_EQ(now.edx, before.edx);
        EXPECT_EQ(now.esi, before.esi);
        EXPECT_EQ(now.edi, before.edi);
        EXPECT_EQ(now.ebp, before.ebp);
        EXPECT_EQ(now.esp, before.esp);
        EXPECT_EQ(now.ss, before.ss);
        EXPECT_EQ(now.cs, before.cs);
        EXPECT_EQ(now.ds, before.ds);
        EXPECT_EQ(now.es, before.es);
        EXPECT_EQ(now.fs, before.fs);
        EXPECT_EQ(now.gs, before.gs);
        EXPECT_EQ(now.flags & 0x0CD5, before.flags & 0x0CD5) << "status and direction flags";
        EXPECT_NEAR(now.ip, before.ip, 8) << "still in the loop";
    }
    pc().SetRegisters(original);
    StopVictim();
    testpc::RunResult end = Continue(testpc::Until::Exit());
    EXPECT_EQ(end.reason, testpc::StopReason::Exited);
    EXPECT_NE(pc().Stdout().find("DTA ok"), std::string::npos) << pc().Stdout();
    EXPECT_NE(pc().Stdout().find("PSP ok"), std::string::npos) << pc().Stdout();
    EXPECT_EQ(end.returnCode, 0);
}

// DOS must work for GLANCE while the picker lists files, and for the program again after.
TEST_F(GlanceKernel, PopupRunsUnderGlancesOwnPspAndHandsTheProgramsBack) {
    const uint16_t victimPsp = pc().Program().psp;
    ASSERT_NE(victimPsp, glancePsp);
    ASSERT_EQ(pc().CurrentPsp(), victimPsp);
    Keys("Alt+V");
    ASSERT_TRUE(PickerShown()) << pc().ScreenUtf8();
    EXPECT_EQ(pc().CurrentPsp(), glancePsp) << "during the pop-up";
    Keys("Esc");
    ASSERT_FALSE(PickerShown());
    EXPECT_EQ(KernelByte("PopupActive"), 0);
    EXPECT_EQ(pc().CurrentPsp(), victimPsp) << "after the pop-up";
}

TEST_F(GlanceKernel, EscRestoresTheScreenCellForCellAndTheCursor) {
    std::vector<uint8_t> pattern(4000);
    for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = uint8_t(i * 7 + i / 160);
    pc().WriteBytes(testpc::Machine::Linear(0xB800, 0), pattern);
    pc().WriteByte(0x40, 0x50, 39);  // column 40
    pc().WriteByte(0x40, 0x51, 11);  // row 12
    Keys("Alt+V");
    ASSERT_TRUE(PickerShown());
    Keys("Down,Esc");
    EXPECT_EQ(TextScreen(), pattern);
    testpc::Cursor cursor = pc().CursorState();
    EXPECT_EQ(cursor.row, 12);
    EXPECT_EQ(cursor.column, 40);
}

class GlanceLongDosCall : public GlanceTest {
protected:
    // The victim enters one directory search that DOS keeps busy for ticks.
    void EnterLongSearch(uint32_t ticks) {
        StartGlance();
        StartVictim("D");
        pc().SetDosCallTicks(ticks);
        pc().WriteByte(victimSegment, victimStop, 2);
        Ticks(1);
        ASSERT_EQ(pc().InDosFlag(), 1) << "the search keeps DOS busy";
    }
};

TEST_F(GlanceLongDosCall, RequestWaitsAndIsServedWhenDosIsIdleAgain) {
    EnterLongSearch(10);
    pc().PressKeys("Alt+V");
    Ticks(5);
    EXPECT_FALSE(PickerShown());
    EXPECT_GT(KernelWord("RequestTicks"), 0);
    EXPECT_LT(KernelWord("RequestTicks"), 18);
    int ticks = 0;
    while (KernelByte("PopupActive") == 0 && ticks++ < 20) Ticks(1);
    EXPECT_EQ(KernelByte("PopupActive"), 0xFF) << "served at the tick DOS became idle";
    pc().SetDosCallTicks(0);  // the pop-up's own searches (one may still be slow)
    Ticks(15);
    EXPECT_TRUE(PickerShown()) << pc().ScreenUtf8();
    Keys("Esc");
    EXPECT_FALSE(PickerShown());
}

TEST_F(GlanceLongDosCall, RequestIsDroppedAfterEighteenBusyTicks) {
    EnterLongSearch(30);
    pc().PressKeys("Alt+V");
    Ticks(22);
    EXPECT_FALSE(PickerShown());
    EXPECT_EQ(KernelWord("RequestTicks"), 0);
    Ticks(15);
    EXPECT_EQ(pc().InDosFlag(), 0);
    EXPECT_FALSE(PickerShown());
}

class GlancePrompt : public GlanceTest {};

// At the prompt DOS waits for console input: the timer (console I/O) or
// interrupt 28h serves the request.
TEST_F(GlancePrompt, HotKeyAtTheDosPromptOpensThePickerAndEscGivesItBack) {
    StartGlance();
    Ticks(2);
    std::vector<uint8_t> prompt = TextScreen();
    testpc::Cursor cursor = pc().CursorState();
    Keys("Alt+V");
    ASSERT_TRUE(PickerShown()) << pc().ScreenUtf8();
    SaveArtefact("picker_at_prompt.png");
    Keys("Esc");
    EXPECT_EQ(TextScreen(), prompt);
    EXPECT_EQ(pc().CursorState().row, cursor.row);
    EXPECT_EQ(pc().CursorState().column, cursor.column);
}

class GlanceKeyWait : public GlanceTest {};

// A program waiting in BIOS function 00h keeps issuing interrupt 28h, which
// serves the request at once, before the next timer tick.
TEST_F(GlanceKeyWait, BiosKeyboardWaitServesTheRequestThroughDosIdle) {
    StartGlance();
    StartVictim("K");
    Keys("Alt+V", 3);
    EXPECT_TRUE(PickerShown()) << pc().ScreenUtf8();
    EXPECT_EQ(ActivatedFrom(), GlanceSymbol("IdleServed")) << "served by interrupt 28h, not by a tick";
    Keys("Esc");
    EXPECT_FALSE(PickerShown());
    EXPECT_EQ(pc().Stdout().find("KEY="), std::string::npos) << "no key reached the program";
}

TEST_F(GlanceKeyWait, CtrlShiftVAndTheReleaseCodesPassOn) {
    StartGlance(" 1");  // Ctrl-V
    StartVictim("K");
    Keys("Ctrl+Shift+V");
    EXPECT_FALSE(PickerShown());
    EXPECT_NE(pc().Stdout().find("KEY=2F16"), std::string::npos) << pc().Stdout();
    Keys("Ctrl+V");
    ASSERT_TRUE(PickerShown());
    Keys("Esc");
    EXPECT_FALSE(PickerShown());
    // V's and Ctrl's release codes reached the BIOS: no shift key held.
    EXPECT_EQ(pc().ReadByte(0x40, 0x17) & 0x0F, 0);
    pc().ClearStdout();
    Keys("X");
    EXPECT_NE(pc().Stdout().find("KEY=2D78"), std::string::npos) << pc().Stdout();
}

// Only Shift, Ctrl and Alt are compared: Caps Lock, Num Lock and Scroll Lock
// on still give the hot key, Alt with Ctrl does not.
TEST_F(GlanceKeyWait, LockKeysDoNotMatterButAnExtraShiftKeyDoes) {
    StartGlance();
    StartVictim("K");
    pc().WriteByte(0x40, 0x17, 0x70);
    Keys("Ctrl+Alt+V");
    EXPECT_FALSE(PickerShown());
    EXPECT_NE(pc().Stdout().find("KEY="), std::string::npos) << "Ctrl+Alt+V reached the program";
    Keys("Alt+V");
    ASSERT_TRUE(PickerShown()) << pc().ScreenUtf8();
    Keys("Esc");
    EXPECT_FALSE(PickerShown());
    EXPECT_EQ(pc().ReadByte(0x40, 0x17) & 0x70, 0x70) << "the lock states stayed on";
}

class GlanceDos2 : public GlanceTest {};

TEST_F(GlanceDos2, CriticalErrorFlagIsFoundAndLeftBalanced) {
    config.dosMajor = 2;
    config.dosMinor = 11;
    StartGlance();
    // DOS 2 keeps its critical-error flag right behind the InDOS flag.
    uint16_t flag = GlanceSymbol("CriticalFlagPointer"), inDos = GlanceSymbol("InDosPointer");
    EXPECT_EQ(pc().ReadWord(glanceSegment, flag), uint16_t(pc().ReadWord(glanceSegment, inDos) + 1));
    EXPECT_EQ(pc().ReadWord(glanceSegment, uint16_t(flag + 2)), pc().ReadWord(glanceSegment, uint16_t(inDos + 2)));
    StartVictim();
    uint8_t before = pc().CriticalErrorFlag();
    Keys("Alt+V");
    ASSERT_TRUE(PickerShown());
    EXPECT_EQ(pc().CriticalErrorFlag(), before);
    Keys("Esc");
    EXPECT_FALSE(PickerShown());
    EXPECT_EQ(pc().CriticalErrorFlag(), before);
}

TEST_F(GlanceDos2, WithoutTheFlagGlanceRefusesToStay) {
    config.dosMajor = 2;
    config.dosMinor = 11;
    config.dos2CriticalPattern = false;
    uint32_t keyboard = pc().Vector(0x09);
    testpc::RunResult r = Start(kGlanceExe);
    EXPECT_EQ(r.reason, testpc::StopReason::Exited);
    EXPECT_EQ(r.returnCode, 1);
    EXPECT_NE(pc().Stdout().find("cannot run on this version of DOS"), std::string::npos) << pc().Stdout();
    EXPECT_EQ(pc().Vector(0x09), keyboard);
}

// Absolute disk read and write through GLANCE's handlers: the caller finds
// its flags word left on the stack as DOS leaves it, the result in the flags,
// and the busy count back at 0.
TEST_F(GlanceTest, AbsoluteDiskCallsKeepTheirStackContractThroughTheKernel) {
    StartGlance();
    for (uint8_t vector : {0x25, 0x26}) {
        pc().Files().AddFile("\\ABSDISK.COM", AbsoluteDiskProgram(vector));
        ASSERT_EQ(pc().RunProgram("ABSDISK.COM").reason, testpc::StopReason::Exited) << std::hex << int(vector);
        const uint16_t psp = pc().Program().psp;
        EXPECT_EQ(pc().ReadWord(psp, 0x200), 2) << "one flags word left by INT " << std::hex << int(vector);
        EXPECT_EQ(pc().ReadWord(psp, 0x204) & 1, 0) << "carry clear: the call succeeded";
        EXPECT_EQ(KernelByte("BusyCount"), 0);
    }
}

}  // namespace
}  // namespace glance_test
