// Files for the decoder: DOS handles, read under a critical-error guard that
// lives as long as the kit operation.
#include "interrupt_call.h"
#include "kit_state.h"
#include "line_file.h"
#include "pcx_decoder.h"

namespace {
constexpr uint16_t kSeek = 0x4200;
}  // namespace

bool KitDos(Registers& regs) {
    if (Kit.guard) return Kit.guard->Dos(regs);
    CriticalErrorGuard guard;
    return guard.Dos(regs);
}

int16_t OpenPicture(TextView name) {
    int16_t handle;
    OpenFile(name, handle);
    return handle;
}

void ClosePicture(int16_t handle) { CloseFile(handle); }

bool SeekSource(int16_t handle, int32_t offset, uint8_t origin) {
    Registers regs = RegistersFor(uint16_t(kSeek | origin), uint16_t(handle),
                                  uint16_t(uint32_t(offset) >> 16), uint16_t(offset));
    return KitDos(regs);
}
