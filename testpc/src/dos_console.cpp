// DOS console functions (01h to 0Ch): keys come through the console wait loop
// (INT 28h, INT 16h) and key status through INT 16h, as DOS's console driver
// asks the BIOS; output goes to the screen and to the captured stdout.
#include "impl.h"

namespace testpc {
namespace {
constexpr uint16_t kFlagZero = 0x0040;
}

void Machine::Impl::DosOutput(uint8_t ch) {
    if (ch == 9) {
        uint16_t pos = BdaW(uint16_t(0x50 + 2 * (Bda(0x62) & 7)));
        int spaces = 8 - (pos & 0xFF) % 8;
        stdoutText += '\t';
        for (int i = 0; i < spaces; ++i) TeletypeOut(' ', Bda(0x62), 0, false);
        return;
    }
    stdoutText += char(ch);
    TeletypeOut(ch, Bda(0x62), 0, false);
}

bool Machine::Impl::ConsoleKey(uint8_t& ch) {
    if (pendingExtended) {
        ch = pendingExtended;
        pendingExtended = 0;
        return true;
    }
    if (!dosKeyLatched) return false;
    dosKeyLatched = false;
    uint8_t c = uint8_t(dosKeyLatch);
    if (c == 0 || c == 0xE0) {
        ch = 0;
        pendingExtended = uint8_t(dosKeyLatch >> 8);
    } else {
        ch = c;
    }
    return true;
}

void Machine::Impl::WaitForConsole() {
    dosCalls.back().waitingForKey = true;
    consoleLoop = ah() <= 0x0C ? dosWaitLoop : dosPollLoop;
    W(UC_X86_REG_EIP, consoleLoop);
}

// Echoes ^C and calls INT 23h outside DOS; the function is called again if
// the handler returns.
static void CtrlC(Machine::Impl& m) {
    m.DosOutput('^');
    m.DosOutput('C');
    m.DosOutput('\r');
    m.DosOutput('\n');
    m.EndDosCall();
    const uint32_t indos = Machine::Impl::Lin(kDosSegment, m.indosOffset);
    m.Wb(indos, uint8_t(m.Rb(indos) - 1));
    m.W(UC_X86_REG_EIP, m.dosBreakCall);
}

bool Machine::Impl::CtrlCWaiting() {
    if (BiosBufferEmpty() || uint8_t(BdaW(BdaW(0x1A))) != 3) return false;
    PopBiosKey();
    CtrlC(*this);
    return true;
}

bool Machine::Impl::LineEdit(size_t max, std::string& line) {
    uint8_t ch;
    while (ConsoleKey(ch)) {
        if (ch == 0) {  // extended key: not part of a line
            pendingExtended = 0;
            continue;
        }
        if (ch == 3) {
            lineInput.clear();
            CtrlC(*this);
            return false;
        }
        if (ch == 13) {
            line = lineInput;
            lineInput.clear();
            DosOutput('\r');
            return true;
        }
        if (ch == 8) {
            if (!lineInput.empty()) {
                lineInput.pop_back();
                DosOutput(8);
                DosOutput(' ');
                DosOutput(8);
            }
            continue;
        }
        if (lineInput.size() + 1 < max) {
            lineInput += char(ch);
            DosOutput(ch);
        }
    }
    WaitForConsole();
    return false;
}

void Machine::Impl::DosConsoleFunction(uint8_t function) {
    uint8_t ch = 0;
    switch (function) {
        case 0x01:
        case 0x07:
        case 0x08:
            if (!ConsoleKey(ch)) {
                WaitForConsole();
                return;
            }
            if (ch == 3 && function != 0x07) {
                CtrlC(*this);
                return;
            }
            if (function == 0x01) DosOutput(ch);
            SetAL(ch);
            return;
        case 0x02:
            DosOutput(dl());
            SetAL(dl());
            return;
        case 0x06:
            if (dl() != 0xFF) {
                DosOutput(dl());
                SetAL(dl());
                return;
            }
            if (!ConsoleKey(ch)) {
                DosCall& call = dosCalls.back();
                if (!call.keyStatusKnown) {
                    W(UC_X86_REG_EIP, dosStatusCall);
                    return;
                }
                call.keyStatusKnown = false;
                if (!call.keyReady) {
                    SetAL(0);
                    SetFrameFlag(kFlagZero, true);
                    return;
                }
                W(UC_X86_REG_EIP, dosFetchKey);
                return;
            }
            SetAL(ch);
            SetFrameFlag(kFlagZero, false);
            return;
        case 0x09: {
            uint32_t at = Lin(ds(), dx());
            for (int i = 0; i < 0x10000 && Rb(at) != '$'; ++i) DosOutput(Rb(at++));
            SetAL('$');
            return;
        }
        case 0x0A: {
            uint32_t buf = Lin(ds(), dx());
            uint8_t max = Rb(buf);
            if (max == 0) return;
            std::string line;
            if (!LineEdit(max, line)) return;
            for (size_t i = 0; i < line.size(); ++i) Wb(buf + 2 + uint32_t(i), uint8_t(line[i]));
            Wb(buf + 2 + uint32_t(line.size()), 13);
            Wb(buf + 1, uint8_t(line.size()));
            return;
        }
        case 0x0B: {
            if (pendingExtended || dosKeyLatched) {
                SetAL(0xFF);
                return;
            }
            DosCall& call = dosCalls.back();
            if (!call.keyStatusKnown) {
                W(UC_X86_REG_EIP, dosStatusCall);
                return;
            }
            call.keyStatusKnown = false;
            if (call.keyReady && !BiosBufferEmpty() && uint8_t(BdaW(BdaW(0x1A))) == 3) {
                PopBiosKey();
                CtrlC(*this);
                return;
            }
            SetAL(call.keyReady ? 0xFF : 0x00);
            return;
        }
        case 0x0C: {
            SetBdaW(0x1A, BdaW(0x1C));
            dosKeyLatched = false;
            pendingExtended = 0;
            uint8_t next = al();
            if (next == 0x01 || next == 0x06 || next == 0x07 || next == 0x08 || next == 0x0A) {
                SetAH(next);
                DosConsoleFunction(next);
            }
            return;
        }
    }
}

}  // namespace testpc
