// Paradise PVGA1A / WD90C: PR0A places the window in 4 KB steps; it takes
// writes only while PR5 is unlocked, which each mode set undoes.
#include "hardware.h"
#include "video_memory.h"
#include "video_ports.h"

void ParadiseAfterModeSet() { SetIndexed(kGraphicsIndex, kGcParadiseUnlock, kParadiseUnlockValue); }

void ParadiseBank(uint8_t bank) { SetIndexed(kGraphicsIndex, kGcParadiseBank, uint8_t(bank * 16)); }
