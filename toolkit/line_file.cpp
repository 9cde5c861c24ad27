/*
 * Reads text files line by line through DOS handle calls. Each operation that reaches DOS makes
 * its own CriticalErrorGuard, so the interrupt 24h vector is replaced only while it runs. ReadLine
 * fills the buffer and then seeks to where the next line starts, so the position DOS holds is the
 * only reading state between calls.
 */
#include "line_file.h"
#include "hardware.h"
#include "interrupt_call.h"
#include "line_split.h"

namespace {
constexpr uint16_t kLongestName = 64;
constexpr int16_t kNoHandle = -1;
constexpr int16_t kLastDeviceHandle = 4;
constexpr uint16_t kOpenForReading = 0x3D00;  // access 0, compatibility sharing
constexpr uint8_t kFromStart = 0, kFromHere = 1;

char probeByte;

bool Seek(CriticalErrorGuard& guard, int16_t handle, uint8_t method, int32_t distance,
          uint32_t* position = nullptr) {
    // The signed distance travels in CX:DX, high word first; the new position comes back in DX:AX.
    Registers regs = RegistersFor(uint16_t(0x4200 | method), uint16_t(handle),
                                  uint16_t(uint32_t(distance) >> 16), uint16_t(distance));
    if (!guard.Dos(regs)) return false;
    if (position) *position = uint32_t(regs.dx) << 16 | regs.ax;
    return true;
}

// Bytes read, or -1 after a failure.
int32_t Read(CriticalErrorGuard& guard, int16_t handle, char* to, uint16_t count) {
    Registers regs = RegistersFor(0x3F00, uint16_t(handle), count, NearOffset(to));
    if (!guard.Dos(regs)) return -1;
    // AX is unsigned, so the 32-bit result keeps a count of 65535 apart from -1.
    return regs.ax;
}


// Leaves handle alone on failure, so callers set it to -1 beforehand.
void OpenZeroTerminated(const char* name, int16_t& handle) {
    CriticalErrorGuard guard;
    Registers regs = RegistersFor(kOpenForReading, 0, 0, NearOffset(name));
    if (guard.Dos(regs)) handle = int16_t(regs.ax);
}
}  // namespace

void OpenFile(TextView name, int16_t& handle) {
    handle = kNoHandle;
    if (name.length == 0 || name.length > kLongestName) return;
    // On the stack, only while the file opens: no resident bytes for it.
    char nameBuffer[kLongestName + 1];
    __builtin_memcpy(nameBuffer, name.text, name.length);
    nameBuffer[name.length] = 0;
    OpenZeroTerminated(nameBuffer, handle);
}

void OpenGivenPath(TextView zeroTerminated, int16_t& handle) {
    handle = kNoHandle;
    if (zeroTerminated.length == 0 || zeroTerminated.text[zeroTerminated.length] != 0) return;
    OpenZeroTerminated(zeroTerminated.text, handle);
}

void SeekFile(int16_t handle, uint32_t position) {
    if (handle == 0) return;
    CriticalErrorGuard guard;
    Seek(guard, handle, kFromStart, int32_t(position));
}

TextView ReadLine(int16_t handle, EditableText buffer) {
    TextView line{buffer.text, 0};
    if (buffer.length == 0) return line;
    CriticalErrorGuard guard;
    int32_t count = Read(guard, handle, buffer.text, buffer.length);
    if (count <= 0) return line;
    LineEnd end = SplitLine(buffer.text, uint16_t(count));
    // For the six bytes A B CR LF C D, length is 2 and move is 2 + 2 - 6 = -2, so the next read
    // starts at C. A CR as the last byte read gives +1, which skips a byte not read yet.
    if (end.move != 0 && !Seek(guard, handle, kFromHere, end.move)) return line;
    line.length = end.length;
    return line;
}

int16_t AtEndOfFile(int16_t handle) {
    CriticalErrorGuard guard;
    if (Read(guard, handle, &probeByte, 1) <= 0) return -1;
    // Undoes the one-byte read so that the next ReadLine misses nothing.
    if (!Seek(guard, handle, kFromHere, -1)) return -1;
    return 0;
}

int32_t GetFilePos(int16_t handle) {
    CriticalErrorGuard guard;
    uint32_t position;
    if (!Seek(guard, handle, kFromHere, 0, &position)) return -1;
    return int32_t(position);
}

void CloseFile(int16_t handle) {
    if (handle >= 0 && handle <= kLastDeviceHandle) return;
    CriticalErrorGuard guard;
    Registers regs = RegistersFor(0x3E00, uint16_t(handle));
    guard.Dos(regs);
}
