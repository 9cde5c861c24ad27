// Files for the decoder: DOS handles, read under a critical-error guard that
// lives as long as the kit operation.
#include "interrupt_call.h"
#include "kit_state.h"
#include "pcx_decoder.h"

namespace {
constexpr uint16_t kOpenForReading = 0x3D00, kClose = 0x3E00, kSeek = 0x4200;
constexpr uint16_t kLongestName = 64;
constexpr int16_t kLastDeviceHandle = 4;
}  // namespace

bool KitDos(Registers& regs) {
    if (Kit.guard) return Kit.guard->Dos(regs);
    CriticalErrorGuard guard;
    return guard.Dos(regs);
}

int32_t KitDosCall(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
    Registers regs = RegistersFor(ax, bx, cx, dx);
    if (!KitDos(regs)) return -1;
    return regs.ax;
}

// Outside an operation's guard: each call under a guard of its own. The
// name goes zero-terminated to the start of the work area, which the header
// takes next: 65 bytes that need no buffer of their own.
int16_t OpenPicture(TextView name) {
    if (name.length == 0 || name.length > kLongestName) return -1;
    char* zeroTerminated = reinterpret_cast<char*>(Kit.work);
    __builtin_memcpy(zeroTerminated, name.text, name.length);
    zeroTerminated[name.length] = 0;
    return int16_t(KitDosCall(kOpenForReading, 0, 0, NearOffset(zeroTerminated)));
}

void ClosePicture(int16_t handle) {
    if (handle >= 0 && handle <= kLastDeviceHandle) return;
    KitDosCall(kClose, uint16_t(handle), 0, 0);
}

bool SeekSource(int16_t handle, int32_t offset, uint8_t origin) {
    return KitDosCall(uint16_t(kSeek | origin), uint16_t(handle), uint16_t(uint32_t(offset) >> 16),
                      uint16_t(offset)) >= 0;
}
