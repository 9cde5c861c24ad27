// DOS in the test PC: processes and residency, InDOS, critical errors, directory search.
#include <fstream>
#include <iterator>

#include "absolute_disk_program.h"
#include "probe.h"
#include "testpc/fixture.h"

namespace {

using testpc::StopReason;
using testpc::Until;

class DosTest : public testpc::TestPc {
protected:
    uint16_t Word(uint16_t offset) { return pc().ReadWord(pc().Program().psp, offset); }
};

TEST_F(DosTest, SelfTestPassesAsInDos) {
    auto r = Start(SELFTEST_EXE, " alpha beta");
    ASSERT_EQ(r.reason, StopReason::Exited);
    std::ifstream in(SELFTEST_EXPECTED);
    std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string out = pc().Stdout() + "EXIT" + std::to_string(r.returnCode) + "\n";
    out.erase(std::remove(out.begin(), out.end(), '\r'), out.end());
    EXPECT_EQ(out, expected);
}

TEST_F(DosTest, ResidentProgramStaysAcrossTheNextProgram) {
    auto r = Start(GUEST_DIR "/tsr.COM");
    ASSERT_EQ(r.reason, StopReason::Resident);
    const testpc::ProgramInfo tsr = pc().Program();
    const uint16_t mcb = uint16_t(tsr.psp - 1);
    r = Start(GUEST_DIR "/tsruser.COM");
    ASSERT_EQ(r.reason, StopReason::Exited);
    EXPECT_EQ(r.returnCode, 0x34) << "the resident INT 60h handler answered";
    EXPECT_GT(pc().Program().psp, tsr.psp) << "loaded above the resident block";
    EXPECT_EQ(pc().ReadWord(mcb, 1), tsr.psp) << "the resident block is still owned";
    EXPECT_LT(pc().ReadWord(mcb, 3), 0x20) << "shrunk to what 31h kept";
    EXPECT_EQ(pc().Vector(0x60) >> 16, tsr.psp);
}

TEST_F(DosTest, InDosIsRaisedWhileDosWaitsAndIdleInterruptsRun) {
    auto r = Start(GUEST_DIR "/indos.COM", "", testpc::Until::KeyWait());
    ASSERT_EQ(r.reason, StopReason::WaitingForKey);
    const uint16_t psp = pc().Program().psp;
    EXPECT_EQ(pc().ReadByte(psp, 0x200), 0) << "outside DOS";
    EXPECT_EQ(pc().ReadByte(psp, 0x201), 1) << "inside the console wait, seen from INT 28h";
    EXPECT_GT(pc().ReadWord(psp, 0x202), 0) << "INT 28h issued while waiting";
    EXPECT_EQ(pc().InDosFlag(), 1);
    pc().TypeText("q");
    r = Continue(testpc::Until::Exit());
    EXPECT_EQ(r.returnCode, 'q');
    EXPECT_EQ(pc().InDosFlag(), 0);
}

TEST_F(DosTest, CriticalErrorReachesInt24AndItsAnswerIsHonoured) {
    struct Case {
        const char* tail;
        int failures;
        bool carry;
        uint16_t ax;
        const char* buffer;
        uint8_t exitType;
    };
    const Case cases[] = {
        {" 3", -1, true, 83, "....", 0},      // fail
        {" 0", -1, false, 4, "....", 0},      // ignore: success, nothing read
        {" 1", 1, false, 4, "DATA", 0},       // retry: the second try works
        {" 2", -1, true, 0xFFFF, "....", 2},  // abort: the program ends inside DOS
    };
    for (const Case& c : cases) {
        testpc::Machine m;
        m.Files().AddFile("\\DATA.TXT", std::string("DATA"));
        m.FailFile("C:\\DATA.TXT", {0x0B, c.failures});
        auto r = m.RunProgram(m.AddProgram(GUEST_DIR "/crit.COM"), c.tail);
        EXPECT_EQ(r.reason, StopReason::Exited) << c.tail;
        EXPECT_EQ(m.ExitType(), c.exitType) << c.tail;
        uint16_t psp = m.Program().psp;
        if (c.ax != 0xFFFF) {
            EXPECT_EQ(bool(m.ReadWord(psp, 0x200) & 1), c.carry) << c.tail;
            EXPECT_EQ(m.ReadWord(psp, 0x202), c.ax) << c.tail;
        } else {
            EXPECT_EQ(m.ReadWord(psp, 0x202), 0xFFFF) << "abort: the read never returned";
        }
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.ReadBytes(testpc::Machine::Linear(psp, 0x20A), 4).data()), 4),
                  c.buffer) << c.tail;
        EXPECT_EQ(m.ReadWord(psp, 0x204), 0x3E02) << "AH: read, data area, fail/retry/ignore allowed; AL: drive C";
        EXPECT_EQ(m.ReadWord(psp, 0x206) & 0xFF, 0x0B) << "DI: the error code";
        EXPECT_EQ(m.ReadWord(psp, 0x208), 1) << c.tail;
        EXPECT_EQ(m.CriticalErrorFlag(), 0);
    }
}

TEST_F(DosTest, FailingDriveFailsTheOpenThroughInt24) {
    pc().Files().AddFile("\\DATA.TXT", std::string("DATA"));
    std::string crit = pc().AddProgram(GUEST_DIR "/crit.COM");
    pc().FailDrive('C', {0x02, 1});  // drive not ready for the next disk call
    auto r = StartDos(crit, " 3");
    ASSERT_EQ(r.reason, StopReason::Exited);
    EXPECT_EQ(Word(0x208), 1) << "one INT 24h call";
    EXPECT_EQ(Word(0x206) & 0xFF, 0x02);
    EXPECT_EQ(Word(0x200), 0xFFFF) << "the open failed, so no read was made";
    EXPECT_EQ(pc().CriticalErrorsRaised(), 1);
}

TEST_F(DosTest, DirectorySearchHonoursTheAttributeMask) {
    auto& fs = pc().Files();
    fs.SetVolumeLabel("TESTDISK");
    fs.AddFile("\\PLAIN.TXT", std::string("p"));
    fs.AddFile("\\RDONLY.TXT", std::string("r"), testpc::attr::kReadOnly);
    fs.AddFile("\\HIDDEN.SYS", std::string("h"), testpc::attr::kHidden);
    fs.AddFile("\\SYSTEM.SYS", std::string("s"), testpc::attr::kSystem);
    fs.AddDirectory("\\SUBDIR");
    fs.AddFile("\\SUBDIR\\INNER.PCX", std::string("i"));
    pc().AddProgram(GUEST_DIR "/find.COM");
    struct Case {
        std::string tail;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {std::string(" ") + char(0x00), {"PLAIN.TXT", "RDONLY.TXT", "FIND.COM"}},
        {std::string(" ") + char(0x27), {"PLAIN.TXT", "RDONLY.TXT", "HIDDEN.SYS", "SYSTEM.SYS", "FIND.COM"}},
        {std::string(" ") + char(0x10), {"PLAIN.TXT", "RDONLY.TXT", "SUBDIR", "FIND.COM"}},
        {std::string(" ") + char(0x08), {"TESTDISK"}},
        {std::string(" ") + char(0x10) + " SUBDIR\\*.*", {".", "..", "INNER.PCX"}},
        {std::string(" ") + char(0x00) + " *.SYS", {}},
        {std::string(" ") + char(0x06) + " ??????.SYS", {"HIDDEN.SYS", "SYSTEM.SYS"}},
        {std::string(" ") + char(0x06) + " ?????.SYS", {}},
    };
    for (const Case& c : cases) {
        pc().RunProgram("FIND.COM", c.tail);
        uint16_t psp = pc().Program().psp;
        std::vector<std::string> names;
        for (uint16_t i = 0; i < Word(0x200); ++i)
            names.push_back(reinterpret_cast<const char*>(pc().ReadBytes(testpc::Machine::Linear(psp, uint16_t(0x300 + 13 * i)), 13).data()));
        EXPECT_EQ(names, c.names) << int(c.tail[1]) << c.tail.substr(2);
        EXPECT_EQ(Word(0x202), 18) << "ends with no more files";
    }
}

// A program hands DOS another PSP with 50h while it waits for a key, then puts its own back.
TEST_F(DosTest, CurrentPspIsTheOneFunction50hSet) {
    constexpr uint16_t kOther = 0x1234;
    const std::vector<uint8_t> code = {
        0xB4, 0x51, 0xCD, 0x21,                  // mov ah,51h; int 21h
        0x89, 0xDE,                              // mov si,bx
        0xB4, 0x50, 0xBB, 0x34, 0x12, 0xCD, 0x21,  // mov ah,50h; mov bx,1234h; int 21h
        0xB4, 0x00, 0xCD, 0x16,                  // mov ah,0; int 16h
        0xB4, 0x62, 0xCD, 0x21,                  // mov ah,62h; int 21h
        0x89, 0x1E, 0x00, 0x02,                  // mov [0200h],bx
        0x89, 0x36, 0x02, 0x02,                  // mov [0202h],si
        0x89, 0xF3, 0xB4, 0x50, 0xCD, 0x21,      // mov bx,si; mov ah,50h; int 21h
        0xB8, 0x00, 0x4C, 0xCD, 0x21,            // mov ax,4C00h; int 21h
    };
    pc().Files().AddFile("\\SETPSP.COM", code);
    const uint16_t shell = pc().CurrentPsp();
    const uint16_t own = pc().Load("SETPSP.COM").psp;
    EXPECT_NE(own, shell);
    EXPECT_EQ(pc().CurrentPsp(), own) << "the loaded program's PSP is current";
    ASSERT_EQ(Continue().reason, StopReason::WaitingForKey);
    EXPECT_EQ(pc().CurrentPsp(), kOther);
    pc().TypeText("x");
    ASSERT_EQ(Continue(testpc::Until::Exit()).reason, StopReason::Exited);
    EXPECT_EQ(Word(0x202), own) << "51h reported the program's own PSP";
    EXPECT_EQ(Word(0x200), kOther) << "62h reports what 50h set";
    EXPECT_EQ(pc().CurrentPsp(), shell) << "the parent is current again after the exit";
}

// Absolute disk read and write return with the caller's flags word still on
// the stack and the result in the live flags, as DOS leaves them.
TEST_F(DosTest, AbsoluteDiskCallsLeaveTheFlagsWordOnTheStack) {
    for (uint8_t vector : {0x25, 0x26}) {
        pc().Files().AddFile("\\ABSDISK.COM", AbsoluteDiskProgram(vector));
        ASSERT_EQ(pc().RunProgram("ABSDISK.COM").reason, StopReason::Exited);
        EXPECT_EQ(Word(0x200), 2) << "one flags word left by INT " << std::hex << int(vector);
        EXPECT_EQ(Word(0x204) & 1, 0) << "carry clear: success";
    }
}

// The scan a resident program makes under DOS 2 to find the critical-error flag.
TEST_F(DosTest, Dos2KeepsTheCriticalFlagWhereTheIdleCodeNamesIt) {
    for (bool pattern : {true, false}) {
        testpc::MachineConfig cfg;
        cfg.dosMajor = 2;
        cfg.dosMinor = 11;
        cfg.dos2CriticalPattern = pattern;
        testpc::Machine m(cfg);
        auto version = probe::Call(m, 0x21, 0x3000);
        EXPECT_EQ(version.ax, 0x0B02);
        auto indos = probe::Call(m, 0x21, 0x3400);
        const uint16_t dosSeg = indos.es;
        int found = -1;
        for (uint32_t off = 7; off < 0xFFFF; ++off) {
            uint32_t at = testpc::Machine::Linear(dosSeg, uint16_t(off));
            if (m.ReadByte(at) == 0xCD && m.ReadByte(at + 1) == 0x28 && m.ReadByte(at - 7) == 0x80 &&
                m.ReadByte(at - 6) == 0x3E) {
                found = m.ReadWord(at - 5);
                break;
            }
        }
        if (!pattern) {
            EXPECT_EQ(found, -1);
            continue;
        }
        ASSERT_NE(found, -1);
        EXPECT_EQ(found, indos.bx + 1) << "DOS 2 keeps the flag right after InDOS";
        EXPECT_EQ(testpc::Machine::Linear(dosSeg, uint16_t(found)),
                  testpc::Machine::Linear(dosSeg, uint16_t(indos.bx + 1)));
    }
}

}  // namespace

namespace {

TEST(SlowDisk, FileCallsStayInDosForTheConfiguredTicks) {
    for (uint32_t slow : {0u, 5u}) {
        testpc::MachineConfig cfg;
        cfg.instructionsPerTick = 5000;
        cfg.dosCallTicks = slow;
        testpc::Machine pc(cfg);
        uint32_t before = pc.BiosTicks();
        auto seek = probe::Call(pc, 0x21, 0x4200, 0x0000);  // seek on handle 0: a file call
        EXPECT_FALSE(seek.flags & 1);
        uint32_t spent = pc.BiosTicks() - before;
        if (slow)
            EXPECT_GE(spent, slow) << "timer interrupts ran while DOS was busy";
        else
            EXPECT_LT(spent, 2u);
        before = pc.BiosTicks();
        auto read = probe::Call(pc, 0x25, 0x0002, 0x0300, 1, 0);  // one sector of drive C: to 0300h
        EXPECT_EQ(read.ax, 0);
        spent = pc.BiosTicks() - before;
        if (slow)
            EXPECT_GE(spent, slow) << "an absolute disk read as slow as a file call";
        else
            EXPECT_LT(spent, 2u);
        EXPECT_EQ(pc.InDosFlag(), 0);
    }
}

}  // namespace

namespace {

// PRN goes through the printer BIOS; a printer that runs out of paper mid-way
// reaches INT 24h as a character device error.
TEST(PrinterDevice, OutOfPaperMidWayIsACriticalErrorAndItsAnswerHolds) {
    struct Case {
        const char* tail;
        const char* printed;
        bool carry;
        uint16_t ax;
        size_t biosCalls;
    };
    const Case cases[] = {
        {" 1", "ABCD", false, 4, 5},   // retry: the failed character again, then the rest
        {" 0", "ABD", false, 4, 4},    // ignore: that character is dropped
        {" 3", "AB", true, 83, 3},     // fail
    };
    for (const Case& c : cases) {
        testpc::MachineConfig cfg;
        cfg.prnFollowsPrinterStatus = true;
        testpc::Machine pc(cfg);
        pc.SetPrinterStatusSequence({0x90, 0x90, 0x30, 0x90});
        pc.RunProgram(pc.AddProgram(GUEST_DIR "/prn.COM"), c.tail);
        uint16_t psp = pc.Program().psp;
        EXPECT_EQ(pc.PrnOutput(), c.printed) << c.tail;
        EXPECT_EQ(bool(pc.ReadWord(psp, 0x200) & 1), c.carry) << c.tail;
        EXPECT_EQ(pc.ReadWord(psp, 0x202), c.ax) << c.tail;
        EXPECT_EQ(pc.ReadWord(psp, 0x204) >> 8, 0xB9) << "character device, write, fail/retry/ignore allowed";
        EXPECT_EQ(pc.ReadWord(psp, 0x206) & 0xFF, 0x09) << "out of paper";
        EXPECT_EQ(pc.ReadWord(psp, 0x208), 1);
        EXPECT_EQ(pc.ReadWord(psp, 0x20A), 4) << "CX as the caller set it";
        EXPECT_EQ(pc.PrinterLog().size(), c.biosCalls) << c.tail;
    }
}

}  // namespace

namespace {

// DOS keeps one stack for character I/O (01h-0Ch), one for the other
// functions and one for critical errors: a call that needs the stack an
// outer call is still using fails the run and names both calls; what DOS
// allows from the idle interrupt and from INT 24h handlers goes through.
TEST(DosReentry, OnlyWhatDosAllowsRunsWhileAnotherCallIsInProgress) {
    struct Case {
        const char* name;
        char mode;             // see reenter.S
        uint8_t function;      // called from the hook
        uint8_t dosMajor;
        const char* outer;     // the call in progress that the fault names, or nullptr: allowed
    };
    const Case cases[] = {
        {"disk call from the idle interrupt", 'I', 0x3D, 5, nullptr},
        {"PSP from the idle interrupt", 'I', 0x51, 5, nullptr},
        {"character output from the idle interrupt", 'I', 0x02, 5, "08h"},
        {"DOS 2: PSP from the idle interrupt", 'I', 0x51, 2, "08h"},
        {"DOS 2: PSP with the critical-error flag raised", 'D', 0x51, 2, nullptr},
        {"disk call from the timer during a disk call", 'T', 0x4E, 5, "3Dh"},
        {"PSP from the timer during a disk call", 'T', 0x51, 5, nullptr},
        {"disk call from the timer during an absolute disk read", 'A', 0x3D, 5, "INT 25h"},
        {"disk call from INT 24h", 'C', 0x3D, 5, "3Fh"},
        {"extended error from INT 24h", 'C', 0x59, 5, nullptr},
        {"character output from INT 24h", 'C', 0x02, 5, nullptr},
    };
    for (const Case& c : cases) {
        testpc::MachineConfig cfg;
        cfg.dosMajor = c.dosMajor;
        cfg.instructionsPerTick = 5000;
        if (c.mode == 'T' || c.mode == 'A') cfg.dosCallTicks = 5;
        testpc::Machine m(cfg);
        m.Files().AddFile("\\DATA.TXT", std::string("DATA"));
        if (c.mode == 'C') m.FailFile("C:\\DATA.TXT", {0x0B, -1});
        std::string tail = std::string(" ") + c.mode + char(c.function);
        m.Load(m.AddProgram(GUEST_DIR "/reenter.COM"), tail);
        const uint16_t psp = m.Program().psp;
        std::string fault;
        try {
            if (c.mode == 'I' || c.mode == 'D') {
                m.Run(Until::KeyWait());
                m.TypeText("a");
            }
            m.Run(Until::Exit());
        } catch (const testpc::GuestFault& f) {
            fault = f.what();
        }
        char inner[48], outer[48];
        std::snprintf(inner, sizeof inner, "function %02Xh called from %04X:", c.function, psp);
        std::snprintf(outer, sizeof outer, "while %s%s (called from %04X:", c.mode == 'A' ? "" : "function ",
                      c.outer ? c.outer : "", psp);
        if (c.outer) {
            EXPECT_NE(fault.find("DOS re-entered"), std::string::npos) << c.name << ": " << fault;
            EXPECT_NE(fault.find(inner), std::string::npos) << c.name << ": " << fault;
            EXPECT_NE(fault.find(outer), std::string::npos) << c.name << ": " << fault;
        } else {
            EXPECT_EQ(fault, "") << c.name;
            EXPECT_EQ(m.ReadByte(psp, 0x300), 1) << c.name << ": the hook made its call";
        }
    }
}

// A resident program's INT 16h hook sees DOS's console input and its INT 13h
// hook sees DOS's file I/O, both with InDOS raised; the idle interrupt comes
// with the waits of 01h-0Ch only, not with handle reads of CON.
TEST(DosDevices, ConsoleInputGoesThroughInt16hAndFilesThroughInt13h) {
    testpc::MachineConfig cfg;
    cfg.instructionsPerTick = 5000;
    testpc::Machine m(cfg);
    m.Files().AddFile("\\DATA.TXT", std::string("DATA"));
    m.Load(m.AddProgram(GUEST_DIR "/hooks.COM"));
    ASSERT_EQ(m.Run(Until::KeyWait()).reason, StopReason::WaitingForKey);  // 0Bh finds no key
    ASSERT_EQ(m.Run(Until::KeyWait()).reason, StopReason::WaitingForKey);  // 08h waits
    m.TypeText("a");
    ASSERT_EQ(m.Run(Until::KeyWait()).reason, StopReason::WaitingForKey);  // 3Fh on CON waits
    m.TypeText("bc\r");
    ASSERT_EQ(m.Run(Until::Exit()).reason, StopReason::Exited);
    const uint16_t psp = m.Program().psp;
    struct Counts {
        int polls, reads, disk, idle;
    };
    auto row = [&](int r) {
        auto w = [&](int i) { return int(m.ReadWord(psp, uint16_t(0x300 + r * 8 + i * 2))); };
        return Counts{w(0), w(1), w(2), w(3)};
    };
    auto delta = [&](int r) {
        Counts now = row(r), before = r ? row(r - 1) : Counts{0, 0, 0, 0};
        return Counts{now.polls - before.polls, now.reads - before.reads, now.disk - before.disk,
                      now.idle - before.idle};
    };
    Counts status = delta(0), keyRead = delta(1), lineRead = delta(2), fileRead = delta(3);
    EXPECT_GE(status.polls, 1);
    EXPECT_EQ(status.reads, 0);
    EXPECT_GE(status.idle, 1) << "0Bh with no key issues the idle interrupt";
    EXPECT_GE(keyRead.polls, 1);
    EXPECT_EQ(keyRead.reads, 1);
    EXPECT_GE(keyRead.idle, 1);
    EXPECT_GE(lineRead.polls, 1);
    EXPECT_EQ(lineRead.reads, 3) << "b, c and Enter";
    EXPECT_EQ(lineRead.idle, 0) << "no idle interrupt during a handle read";
    EXPECT_GE(fileRead.disk, 2) << "the open and the read";
    EXPECT_EQ(fileRead.polls + fileRead.reads + fileRead.idle, 0);
    EXPECT_EQ(status.disk + keyRead.disk + lineRead.disk, 0);
}

}  // namespace

namespace {

// A slow BIOS service keeps its caller for the ticks asked, with interrupts
// enabled (the timer goes on counting), and still answers as it does.
TEST(SlowBios, CallsStayInTheServiceForTheConfiguredTicks) {
    struct Case {
        uint8_t vector;
        uint16_t ax, dx;
        uint16_t answerAx;  // AX the service answers
    };
    const Case cases[] = {
        {0x10, 0x0F00, 0, 0x5003},       // video mode: 80 columns, mode 3
        {0x13, 0x0000, 0x0080, 0x0000},  // disk reset
        {0x14, 0x0300, 0, 0x6000},       // serial status
        {0x17, 0x0200, 0, 0x9000},       // printer status: selected, not busy
    };
    for (const Case& c : cases) {
        testpc::MachineConfig cfg;
        cfg.instructionsPerTick = 5000;
        testpc::Machine pc(cfg);
        pc.SetBiosCallTicks(c.vector, 6, 1);  // the next call only
        uint32_t before = pc.BiosTicks();
        auto slow = probe::Call(pc, c.vector, c.ax, 0, 0, c.dx);
        uint32_t spent = pc.BiosTicks() - before;
        EXPECT_GE(spent, 6u) << int(c.vector);
        EXPECT_EQ(slow.ax, c.answerAx) << int(c.vector);
        before = pc.BiosTicks();
        auto fast = probe::Call(pc, c.vector, c.ax, 0, 0, c.dx);
        EXPECT_LT(pc.BiosTicks() - before, 2u) << int(c.vector) << ": only one call was to be slow";
        EXPECT_EQ(fast.ax, c.answerAx) << int(c.vector);
    }
    testpc::Machine pc;
    EXPECT_THROW(pc.SetBiosCallTicks(0x16, 5), std::invalid_argument);
}

}  // namespace

namespace {

// INT 24h is entered as MS-DOS enters it: on the caller's stack, with the
// registers of the failing call pushed above the call's own INT 21h frame,
// DS and ES DOS's own, InDOS lowered and the critical-error flag raised.
TEST(CriticalError, HandlerFindsDosRegisterFrameOnTheStack) {
    testpc::Machine m;
    m.Files().AddFile("\\DATA.TXT", std::string("DATA"));
    m.FailFile("C:\\DATA.TXT", {0x0B, -1});
    ASSERT_EQ(m.RunProgram(m.AddProgram(GUEST_DIR "/critfram.COM")).reason, StopReason::Exited);
    const uint16_t psp = m.Program().psp;
    auto word = [&](uint16_t at) { return m.ReadWord(psp, at); };
    const uint16_t handle = word(0x300 + 2);
    EXPECT_GE(handle, 5);
    const uint16_t frame[9] = {0x3F00, handle, 4, word(0x300 + 6), 0x1111, 0x2222, 0x3333, psp, 0x4444};
    const char* names[9] = {"AX", "BX", "CX", "DX", "SI", "DI", "BP", "DS", "ES"};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(word(uint16_t(0x300 + 2 * i)), frame[i]) << names[i];
    EXPECT_NE(word(0x306), 0) << "DX: the buffer's offset";
    EXPECT_EQ(word(0x314), psp) << "the read's INT 21h frame: CS";
    EXPECT_EQ(m.ReadByte(psp, uint16_t(word(0x312) - 2)), 0xCD) << "its IP is after the INT 21h";
    EXPECT_NE(word(0x318), psp) << "DS is not the caller's";
    EXPECT_NE(word(0x31A), 0x4444) << "ES is not the caller's";
    EXPECT_EQ(m.ReadByte(psp, 0x31C), 0) << "InDOS lowered during INT 24h";
    EXPECT_EQ(m.ReadByte(psp, 0x31D), 1) << "critical-error flag raised";
    EXPECT_EQ(word(0x31E), 83) << "the read failed as answered";
    EXPECT_EQ(m.InDosFlag(), 0);
    EXPECT_EQ(m.CriticalErrorFlag(), 0);
}

// With no handler of the program's own, the shell's handler writes DOS's
// question to the screen and takes the answer itself; the prompts are counted.
TEST(CriticalError, WithoutAHandlerDosAsksOnTheScreen) {
    struct Case {
        uint8_t dosMajor;
        const char* question;  // as shown, with the answer taken
        uint8_t exitType;      // 0: the call failed and the program went on; 2: aborted
    };
    const Case cases[] = {
        {5, "Abort, Retry, Ignore, Fail?F", 0},
        {2, "Abort, Retry, Ignore?A", 2},  // DOS 2 has no fail: the program is aborted
    };
    for (const Case& c : cases) {
        testpc::MachineConfig cfg;
        cfg.dosMajor = c.dosMajor;
        testpc::Machine m(cfg);
        m.Files().AddFile("\\DATA.TXT", std::string("DATA"));
        m.FailDrive('C', {0x02, 1});
        ASSERT_EQ(m.RunProgram(m.AddProgram(GUEST_DIR "/plainrd.COM")).reason, StopReason::Exited);
        EXPECT_EQ(m.DosPromptsShown(), 1) << int(c.dosMajor);
        EXPECT_EQ(m.ExitType(), c.exitType) << int(c.dosMajor);
        std::string screen = m.ScreenUtf8();
        EXPECT_NE(screen.find(std::string("Not ready reading drive C\n") + c.question), std::string::npos) << screen;
        if (c.exitType == 0) {
            EXPECT_EQ(m.ReadWord(m.Program().psp, 0x202), 83) << "the open failed on the answer fail";
        }
    }
}

}  // namespace
