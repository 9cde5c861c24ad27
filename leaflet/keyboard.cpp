#include "keyboard.h"

#include "command_codes.h"
#include "hardware.h"
#include "interrupt_call.h"

// In the runtime: the handler of both vectors and the flag it sets.
extern "C" void BreakHandler();
extern "C" volatile uint8_t BreakRequested;

namespace {
constexpr uint8_t kCtrlBreakVector = 0x1B;
constexpr uint8_t kCtrlCExitVector = 0x23;
constexpr uint8_t kCtrlC = 0x03;

FarAddress savedBreak;
FarAddress savedCtrlC;

uint16_t Dos(uint8_t function) { return CallDos(HighLow(function, 0)).al(); }

// Takes Ctrl-C and Ctrl-Break out of the BIOS buffer before DOS can see
// them: DOS would echo "^C" onto the reader's screen.
bool TakeBreakKey() {
    Registers regs;
    regs.ax = 0x0100;
    CallInterrupt(0x16, regs);
    if (regs.Zero()) return false;
    // After a Ctrl-Break the BIOS leaves the word 0000h.
    if (regs.ax != 0 && regs.al() != kCtrlC) return false;
    regs.ax = 0;
    CallInterrupt(0x16, regs);
    return true;
}

// A Ctrl-Break, or a Ctrl-C that DOS took first: an Esc.
bool BreakSeen() {
    if (BreakRequested == 0) return false;
    BreakRequested = 0;
    TakeBreakKey();  // the 0000h word a Ctrl-Break leaves
    return true;
}

FarAddress Handler() { return FarAddress{uint16_t(reinterpret_cast<uintptr_t>(&BreakHandler)), DataSegment()}; }
}  // namespace

void InstallBreakGuard() {
    savedBreak = ReadVector(kCtrlBreakVector);
    savedCtrlC = ReadVector(kCtrlCExitVector);
    HoldBreakKey();
    SetVector(kCtrlCExitVector, Handler());
}

void RemoveBreakGuard() {
    ReleaseBreakKey();
    SetVector(kCtrlCExitVector, savedCtrlC);
}

void ReleaseBreakKey() { SetVector(kCtrlBreakVector, savedBreak); }
void HoldBreakKey() { SetVector(kCtrlBreakVector, Handler()); }

bool TakeKey(int16_t& code) {
    code = command::kEsc;
    if (TakeBreakKey() || BreakSeen()) return true;
    bool waiting = Dos(0x0B) != 0;
    if (BreakSeen()) return true;
    if (!waiting) return false;
    uint8_t character = uint8_t(Dos(0x07));
    if (character != 0) {
        code = character;
        return true;
    }
    uint8_t scan = uint8_t(Dos(0x07));
    // 0 and 0: a Ctrl-Break word that reached DOS after all.
    code = scan == 0 ? command::kEsc : int16_t(-scan);
    return true;
}

int16_t WaitForKey() {
    int16_t code;
    while (!TakeKey(code)) {
    }
    return code;
}
