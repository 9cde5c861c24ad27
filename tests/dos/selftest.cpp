// Exercises every runtime primitive and prints one line per check.
// Expected command tail: " alpha beta". Ends with return code 7.
#include "counted_string.h"
#include "hardware.h"
#include "program.h"

namespace {
constexpr TextView kTrailer = Literal("SELFTEST TRAILER 0123456789\r\n");
// Returned whether or not checks fail; failures show only in the printed lines.
constexpr uint16_t kExitCode = 7;

uint16_t failures;

void Report(bool ok, TextView name) {
    WriteHandle(1, ok ? Literal("PASS ") : Literal("FAIL "));
    WriteHandle(1, name);
    WriteHandle(1, Literal("\r\n"));
    if (!ok) ++failures;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

bool EndsWithIgnoringCase(TextView text, TextView end) {
    // Also keeps the subtraction below from wrapping when the text is the shorter one.
    if (text.length < end.length) return false;
    for (uint16_t i = 0; i < end.length; ++i)
        if (Upper(text[uint16_t(text.length - end.length + i)]) != Upper(end[i])) return false;
    return true;
}

uint16_t Near(const void* p) { return uint16_t(reinterpret_cast<uintptr_t>(p)); }

uint16_t farBuffer[8];
char readBuffer[64];
// DOS takes the name by address alone and reads up to the zero byte that ends this array.
char missingName[] = "NOSUCH.$$$";

void CheckFarMemory() {
    // Written through a segment and offset but read back as a plain array element, so DataSegment
    // and Near must agree with the compiler's own addressing.
    PokeWord(DataSegment(), Near(&farBuffer[1]), 0xBEEF);
    PokeByte(DataSegment(), Near(&farBuffer[2]), 0x5A);
    bool ok = farBuffer[1] == 0xBEEF && PeekWord(DataSegment(), Near(&farBuffer[1])) == 0xBEEF &&
              PeekByte(DataSegment(), Near(&farBuffer[2])) == 0x5A;
    // Three words fill elements 4 to 6. Element 7 must stay zero, which catches a fill that runs
    // too far.
    FarFillWords(DataSegment(), Near(&farBuffer[4]), 0x1234, 3);
    // The count is in bytes, so this copies one word.
    FarCopy(DataSegment(), Near(&farBuffer[0]), DataSegment(), Near(&farBuffer[4]), 2);
    ok = ok && farBuffer[0] == 0x1234 && farBuffer[6] == 0x1234 && farBuffer[7] == 0;
    // The interrupt vector table: INT 21h's vector read two ways agrees.
    FarAddress dos = ReadVector(0x21);
    Registers regs = CallDos(0x3521);
    ok = ok && dos.offset == regs.bx && dos.segment == regs.es;
    Report(ok, Literal("far memory"));
}

void CheckPorts() {
    uint8_t mask = InByte(0x21);  // interrupt controller mask: harmless to rewrite
    OutByte(0x21, mask);
    Report(InByte(0x21) == mask, Literal("port read and write"));
}

void CheckCarry() {
    Registers regs = CallDos(0x3D00, 0, 0, Near(missingName));
    bool failed = regs.Carry() && regs.ax == 2;
    // A call that succeeds straight after one that failed shows that the carry result is not left
    // over from before.
    regs = CallDos(0x3000);
    Report(failed && !regs.Carry() && regs.al() >= 2, Literal("interrupt carry result"));
}

void CheckOwnFile(TextView path) {
    // The length in path is not passed on, so its text must end in a zero byte.
    Registers regs = CallDos(0x3D00, 0, 0, Near(path.text));
    if (regs.Carry()) {
        Report(false, Literal("own file open"));
        return;
    }
    uint16_t handle = regs.ax;
    regs = CallDos(0x3F00, handle, 6, Near(readBuffer));
    // The header holds the number of 512-byte pages, low byte first. The casts stop a byte of 0x80
    // or more from being sign-extended.
    uint16_t pages = uint16_t(uint8_t(readBuffer[4]) | (uint8_t(readBuffer[5]) << 8));
    Report(!regs.Carry() && regs.ax == 6 && readBuffer[0] == 'M' && readBuffer[1] == 'Z',
           Literal("own file read"));
    // Three pages give 1536. This counts the last page as full, so the trailer must begin on a
    // 512-byte boundary.
    uint32_t imageEnd = uint32_t(pages) * 512;
    // Moving zero bytes from the end returns the file size in DX:AX.
    regs = CallDos(0x4202, handle, 0, 0);
    uint32_t size = (uint32_t(regs.dx) << 16) | regs.ax;
    bool seekOk = !regs.Carry() && size == imageEnd + kTrailer.length;
    // Leaves the file position at the trailer for the read below.
    regs = CallDos(0x4200, handle, uint16_t(imageEnd >> 16), uint16_t(imageEnd));
    seekOk = seekOk && !regs.Carry() && regs.ax == uint16_t(imageEnd);
    Report(seekOk, Literal("own file seek"));
    // Asks for more than the trailer holds, so extra bytes behind it would also fail the
    // comparison. Carry is tested first because AX is an error code, not a length, when the read
    // fails.
    regs = CallDos(0x3F00, handle, sizeof readBuffer, Near(readBuffer));
    Report(!regs.Carry() && TextView{readBuffer, regs.ax}.Equals(kTrailer), Literal("trailer read back"));
    regs = CallDos(0x3E00, handle);
    Report(!regs.Carry(), Literal("own file close"));
}
}  // namespace

extern "C" int ProgramMain() {
    Report(CommandTail().Equals(Literal(" alpha beta")), Literal("command tail"));
    TextView path = OwnPath();
    Report(EndsWithIgnoringCase(path, Literal("SELFTEST.EXE")), Literal("own path"));
    CheckFarMemory();
    CheckPorts();
    CheckCarry();
    CheckOwnFile(path);
    WriteHandle(1, failures == 0 ? Literal("ALL PASSED\r\n") : Literal("SOME FAILED\r\n"));
    return kExitCode;
}
