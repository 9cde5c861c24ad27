// DOS console functions (01h to 0Ch): keys come through the console wait loop
// (INT 28h, INT 16h) and key status through INT 16h, as DOS's console driver
// asks the BIOS; output goes to the screen and to the captured stdout.
#include "impl.h"

namespace testpc {
namespace {
// No function here blocks in C++ for a key: it points EIP at guest code that waits, asks for the
// key status or fetches the key, and returns, and the resumed call runs the function again from
// its top. What must survive between passes is kept in dos (the latched key, the second byte of an
// extended key, the line so far) and in the innermost DosCall (the key status). Results are
// therefore written only on the pass that has its input.
constexpr uint16_t kFlagZero = 0x0040;
}

void Machine::Impl::DosOutput(uint8_t ch) {
    if (ch == 9) {
        uint16_t pos = bda.Cursor(bda.Byte(bda::kActivePage));
        // Blanks up to the next multiple of 8: column 10 takes 6, column 8 takes 8. The captured
        // text keeps the tab itself.
        int spaces = 8 - (pos & 0xFF) % 8;
        dos.stdoutText += '\t';
        for (int i = 0; i < spaces; ++i) TeletypeOut(' ', bda.Byte(bda::kActivePage), 0, false);
        return;
    }
    dos.stdoutText += char(ch);
    TeletypeOut(ch, bda.Byte(bda::kActivePage), 0, false);
}

bool Machine::Impl::ConsoleKey(uint8_t& ch) {
    if (dos.pendingExtended) {
        ch = dos.pendingExtended;
        dos.pendingExtended = 0;
        return true;
    }
    if (!dos.keyLatched) return false;
    dos.keyLatched = false;
    uint8_t c = uint8_t(dos.keyLatch);
    // An extended key is delivered in two calls, first 0 and then its scan code: a latch of 3B00h
    // (F1) gives 00h, then 3Bh.
    if (c == 0 || c == 0xE0) {
        ch = 0;
        dos.pendingExtended = uint8_t(dos.keyLatch >> 8);
    } else {
        ch = c;
    }
    return true;
}

void Machine::Impl::WaitForConsole() {
    dos.calls.back().waitingForKey = true;
    dos.consoleLoop = ah() <= 0x0C ? dos.waitLoop : dos.pollLoop;
    W(UC_X86_REG_EIP, dos.consoleLoop);
}

// Echoes ^C and calls INT 23h outside DOS; the function is called again if
// the handler returns.
static void CtrlC(Machine::Impl& m) {
    m.DosOutput('^');
    m.DosOutput('C');
    m.DosOutput('\r');
    m.DosOutput('\n');
    m.EndDosCall();
    const uint32_t indos = Machine::Impl::Lin(kDosSegment, m.dos.indosOffset);
    // The INT 21h entry raised InDOS for this call, and leaving through breakCall bypasses the
    // usual end that lowers it.
    m.Wb(indos, uint8_t(m.Rb(indos) - 1));
    m.W(UC_X86_REG_EIP, m.dos.breakCall);
}

bool Machine::Impl::CtrlCWaiting() {
    // Only the oldest key is looked at, so a ^C behind another key is not noticed. On true the
    // call has already been ended and the caller must just return.
    if (bda.KeyBufferEmpty() || uint8_t(bda.PeekKey()) != 3) return false;
    bda.PopKey();
    CtrlC(*this);
    return true;
}

// True means Enter completed the line. On false EIP already points at the wait loop or the ^C
// stub, so the caller must return without touching the result.
bool Machine::Impl::LineEdit(size_t max, std::string& line) {
    uint8_t ch;
    while (ConsoleKey(ch)) {
        if (ch == 0) {  // extended key: not part of a line
            // Otherwise the scan code would be taken as text next: F1 would type a semicolon
            // (3Bh).
            dos.pendingExtended = 0;
            continue;
        }
        if (ch == 3) {
            dos.lineInput.clear();
            CtrlC(*this);
            return false;
        }
        if (ch == 13) {
            line = dos.lineInput;
            dos.lineInput.clear();
            DosOutput('\r');
            return true;
        }
        if (ch == 8) {
            if (!dos.lineInput.empty()) {
                dos.lineInput.pop_back();
                DosOutput(8);
                DosOutput(' ');
                DosOutput(8);
            }
            continue;
        }
        // max includes the carriage return, so max 5 accepts 4 characters; further ones are
        // dropped without echo.
        if (dos.lineInput.size() + 1 < max) {
            dos.lineInput += char(ch);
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
                DosCall& call = dos.calls.back();
                // The first pass asks for the status, the second returns ZF=1 or fetches the key,
                // and the third finds it latched. The status is forgotten once used, so it is
                // never reused for a later question.
                if (!call.keyStatusKnown) {
                    W(UC_X86_REG_EIP, dos.statusCall);
                    return;
                }
                call.keyStatusKnown = false;
                if (!call.keyReady) {
                    SetAL(0);
                    SetFrameFlag(kFlagZero, true);
                    return;
                }
                W(UC_X86_REG_EIP, dos.fetchKey);
                return;
            }
            SetAL(ch);
            SetFrameFlag(kFlagZero, false);
            return;
        case 0x09: {
            uint32_t at = Lin(ds(), dx());
            // The limit ends a string without '$' after 64 KB.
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
            // "DIR" is stored with count 3 at buf+1, text from buf+2 and the return at buf+5,
            // outside the count.
            Wb(buf + 2 + uint32_t(line.size()), 13);
            Wb(buf + 1, uint8_t(line.size()));
            return;
        }
        case 0x0B: {
            if (dos.pendingExtended || dos.keyLatched) {
                SetAL(0xFF);
                return;
            }
            DosCall& call = dos.calls.back();
            if (!call.keyStatusKnown) {
                W(UC_X86_REG_EIP, dos.statusCall);
                return;
            }
            call.keyStatusKnown = false;
            if (call.keyReady && !bda.KeyBufferEmpty() && uint8_t(bda.PeekKey()) == 3) {
                bda.PopKey();
                CtrlC(*this);
                return;
            }
            SetAL(call.keyReady ? 0xFF : 0x00);
            return;
        }
        case 0x0C: {
            // Setting head to tail empties the BIOS buffer; the latch and the pending byte go too,
            // or the next function would return a key typed before the flush.
            bda.SetWord(bda::kKeyHead, bda.Word(bda::kKeyTail));
            dos.keyLatched = false;
            dos.pendingExtended = 0;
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
