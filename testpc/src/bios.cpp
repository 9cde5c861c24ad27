// The system BIOS: data area, default vectors and ROM stubs, the timer tick and
// the small services (equipment, memory size, disk, serial, time of day).

#include "hex.h"
#include "impl.h"

namespace testpc {
namespace {

constexpr uint32_t kTicksPerDay = 0x1800B0;
constexpr uint16_t kUnhandledBase = 0xE000;  // F000:E000 + 4n: vectors nobody serves

}  // namespace

uint16_t Machine::Impl::InstallHandler(uint8_t vector, Service service, StubReturn how, bool enableInterrupts) {
    uint16_t at = rom.Here();
    if (enableInterrupts) rom.Byte(0xFB);  // as the BIOS services do on entry
    const bool mayBeSlow = vector == 0x10 || vector == 0x13 || vector == 0x14 || vector == 0x17;
    rom.Trap([this, vector, mayBeSlow, service = std::move(service)] {
        ++handlerCalls[vector];
        service();
        if (mayBeSlow) StartSlowBios(vector);
    });
    const uint16_t returnAt = rom.Here();
    if (how == StubReturn::Retf2)
        rom.Bytes({0xCA, 0x02, 0x00});
    else if (how == StubReturn::Retf)
        rom.Byte(0xCB);
    else
        rom.Byte(0xCF);
    if (mayBeSlow) {
        // The wait of a slow call: interrupts enabled, the results already in the registers.
        SlowBios& slow = slowBios[vector];
        slow.returnAt = returnAt;
        slow.waitAt = rom.Here();
        rom.Byte(0xFB);
        rom.Trap([this, vector] {
            SlowBios& s = slowBios[vector];
            if (s.until.empty() || timer.ticks >= s.until.back()) {
                if (!s.until.empty()) s.until.pop_back();
                W(UC_X86_REG_EIP, s.returnAt);
                return;
            }
            idle = IdleKind::Halt;
            RequestStop();
        });
        rom.JumpShort(slow.waitAt);
    }
    SetVector(vector, kRomSegment, at);
    return at;
}

void Machine::Impl::StartSlowBios(uint8_t vector) {
    SlowBios& slow = slowBios[vector];
    if (slow.ticks == 0 || slow.calls == 0 || cs() != kRomSegment || ip() != slow.returnAt) return;
    if (slow.calls > 0) --slow.calls;
    slow.until.push_back(timer.ticks + slow.ticks);
    W(UC_X86_REG_EIP, slow.waitAt);
}

void Machine::Impl::NoteEmptyPoll() {
    // DOS's own wait loop polls too; the run stops where it idles.
    if (!dos.calls.empty() && dos.calls.back().waitingForKey) return;
    if (untilKind == Until::Kind::KeyWait && keyboard.Drained()) {
        emptyPoll = true;
        RequestStop();
    }
}

void Machine::Impl::InitBios() {
    slowBios[0x10].ticks = cfg.biosCallTicks.video;
    slowBios[0x13].ticks = cfg.biosCallTicks.disk;
    slowBios[0x14].ticks = cfg.biosCallTicks.serial;
    slowBios[0x17].ticks = cfg.biosCallTicks.printer;
    // Every vector first leads to a trap that fails the run with its number.
    for (int n = 0; n < 256; ++n) {
        Assembler a{*this, kRomSegment, uint16_t(kUnhandledBase + 4 * n)};
        a.Trap([this, n] {
            ++handlerCalls[size_t(n)];
            FaultHere("interrupt " + Hex2(unsigned(n)) + " is not implemented in the test PC");
        });
        a.Byte(0xCF);
        SetVector(uint8_t(n), kRomSegment, uint16_t(kUnhandledBase + 4 * n));
    }
    // Harmless defaults a PC has.
    for (uint8_t n : {0x1B, 0x1C, 0x05, 0x28, 0x2A, 0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77})
        InstallHandler(n, [] {}, StubReturn::Iret);
    // Hardware interrupts other than timer and keyboard: acknowledge at the controller.
    for (uint8_t n : {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F}) {
        uint16_t at = rom.Here();
        rom.Bytes({0x50, 0xB0, 0x20, 0xE6, 0x20, 0x58, 0xCF});  // push ax; mov al,20h; out 20h,al; pop ax; iret
        SetVector(n, kRomSegment, at);
    }

    // INT 08h: interrupts on, count the tick, call the user tick (1Ch), end the interrupt.
    uint16_t at = rom.Here();
    rom.Byte(0xFB);
    rom.Trap([this] {
        ++handlerCalls[0x08];
        Int08();
    });
    rom.Bytes({0xCD, 0x1C, 0xFA, 0x50, 0xB0, 0x20, 0xE6, 0x20, 0x58, 0xCF});  // int 1Ch; cli; EOI; iret
    SetVector(0x08, kRomSegment, at);

    // INT 09h: translate the scan code; Ctrl+Break detours through INT 1Bh,
    // after which the BIOS stores the 0000h word.
    at = rom.Here();
    rom.Trap([this] {
        ++handlerCalls[0x09];
        Int09();
    });
    uint16_t jumpAt = rom.Here();
    rom.Bytes({0xEB, 0x04});
    keyboard.int09BreakPath = rom.Here();
    rom.Bytes({0xCD, 0x1B});
    rom.Trap([this] { bda.PushKey(0x0000); });
    uint16_t eoi = rom.Here();
    rom.Bytes({0x50, 0xB0, 0x20, 0xE6, 0x20, 0x58, 0xCF});
    Wb(Lin(kRomSegment, uint16_t(jumpAt + 1)), uint8_t(eoi - (jumpAt + 2)));
    SetVector(0x09, kRomSegment, at);

    // INT 16h: a read with an empty buffer waits with interrupts enabled.
    at = InstallHandler(0x16, [this] { Int16(); }, StubReturn::Retf2, true);
    keyboard.int16Wait = rom.Here();
    rom.Trap([this] {
        idle = IdleKind::Keyboard;
        RequestStop();
    });
    rom.JumpShort(uint16_t(at + 1));

    InstallHandler(0x11, [this] { Int11(); }, StubReturn::Iret);
    InstallHandler(0x12, [this] { Int12(); }, StubReturn::Iret);
    InstallHandler(0x13, [this] { Int13(); }, StubReturn::Retf2, true);
    InstallHandler(0x14, [this] { Int14(); }, StubReturn::Retf2, true);
    InstallHandler(0x15, [this] { Int15(); }, StubReturn::Retf2, true);
    InstallHandler(0x17, [this] { Int17(); }, StubReturn::Retf2, true);
    InstallHandler(0x1A, [this] { Int1A(); }, StubReturn::Retf2, true);

    // Data area.
    bool mono = video->MonochromeDisplay();
    bda.SetWord(bda::kCom1, 0x3F8);
    bda.SetWord(bda::kLpt1, 0x378);
    bda.SetWord(bda::kEquipment, uint16_t(0x4201 | (mono ? 0x30 : 0x20)));  // 1 printer, 1 serial, 1 floppy, video
    bda.SetWord(bda::kBaseMemoryKb, 640);
    bda.SetWord(bda::kKeyHead, 0x1E);
    bda.SetWord(bda::kKeyTail, 0x1E);
    bda.SetWord(bda::kKeyBufferStart, 0x1E);
    bda.SetWord(bda::kKeyBufferEnd, 0x3E);
    bda.SetByte(bda::kKeyboardStatus, 0x10);  // enhanced keyboard
    // ROM identification.
    const char date[] = "01/01/92";
    for (int i = 0; i < 8; ++i) Wb(Lin(kRomSegment, uint16_t(0xFFF5 + i)), uint8_t(date[i]));
    Wb(Lin(kRomSegment, 0xFFFE), 0xFC);
    Wb(Lin(kRomSegment, 0xFFF0), 0xF4);   // reset: hlt
    WatchCgaSnow();
}

void Machine::Impl::Int08() {
    uint32_t t = bda.Ticks();
    if (++t >= kTicksPerDay) {
        t = 0;
        bda.SetByte(bda::kMidnight, 1);
    }
    bda.SetTicks(t);
}

void Machine::Impl::Int11() { SetAX(bda.Word(bda::kEquipment)); }

void Machine::Impl::Int12() { SetAX(bda.Word(bda::kBaseMemoryKb)); }

void Machine::Impl::Int13() {
    switch (ah()) {
        case 0x00:  // reset
            SetAH(0);
            SetFlag(1, false);
            bda.SetByte(bda::kDiskStatus, 0);
            break;
        case 0x01:  // status of the last operation
            SetAX(uint16_t(bda.Byte(bda::kDiskStatus) << 8 | (al())));
            SetAH(bda.Byte(bda::kDiskStatus));
            SetFlag(1, false);
            break;
        case 0x02:    // read sectors: the test disk has no sectors behind it, they read as zeros
        case 0x03: {  // write sectors: accepted
            auto drive = dos.failingDrives.find('C');
            bool notReady = (dl() & 0x80) && drive != dos.failingDrives.end() && drive->second.failure.times != 0;
            if (!(dl() & 0x80) || notReady) {
                SetAH(0x80);  // time-out: no floppy, or the drive does not answer
                SetFlag(1, true);
                break;
            }
            if (ah() == 0x02) {
                uint32_t to = Lin(es(), bx());
                for (uint32_t i = 0; i < uint32_t(al()) * 512; ++i) Wb(to + i, 0);
                DropCode(to, to + uint32_t(al()) * 512);
            }
            SetAH(0);
            SetFlag(1, false);
            break;
        }
        default:
            FaultHere("INT 13h function AH=" + Hex2(ah()) + " is not implemented in the test PC");
    }
}

void Machine::Impl::Int14() {
    switch (ah()) {
        case 0x00:  // initialise: line status, modem status
        case 0x03:
            SetAX(0x6000);
            break;
        case 0x01:  // send: time-out, nothing attached
            SetAH(0x80);
            break;
        case 0x02:  // receive: time-out
            SetAH(0x80);
            break;
        default:
            FaultHere("INT 14h function AH=" + Hex2(ah()) + " is not implemented in the test PC");
    }
}

void Machine::Impl::Int15() {
    switch (ah()) {
        case 0x4F:  // keyboard intercept: keep the key
            SetFlag(1, true);
            break;
        case 0x90: case 0x91:  // device busy / post: nothing to do
            SetFlag(1, false);
            SetAH(0);
            break;
        case 0xC0: case 0x88: case 0x24: case 0x41: case 0x86:
            SetAH(0x86);  // not supported by this BIOS
            SetFlag(1, true);
            break;
        default:
            FaultHere("INT 15h function AH=" + Hex2(ah()) + " is not implemented in the test PC");
    }
}

void Machine::Impl::Int1A() {
    switch (ah()) {
        case 0x00:
            SetCX(bda.Word(bda::kTicksHigh));
            SetDX(bda.Word(bda::kTicks));
            SetAL(bda.Byte(bda::kMidnight));
            bda.SetByte(bda::kMidnight, 0);
            break;
        case 0x01:
            bda.SetWord(bda::kTicksHigh, cx());
            bda.SetWord(bda::kTicks, dx());
            bda.SetByte(bda::kMidnight, 0);
            break;
        case 0x02:  // real-time clock: 12:00:00
            SetCX(0x1200);
            SetDX(0x0000);
            SetFlag(1, false);
            break;
        case 0x04:  // date: 2025-01-01
            SetCX(0x2025);
            SetDX(0x0101);
            SetFlag(1, false);
            break;
        default:
            FaultHere("INT 1Ah function AH=" + Hex2(ah()) + " is not implemented in the test PC");
    }
}

}  // namespace testpc
