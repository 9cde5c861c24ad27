// Super VGA 256-colour modes: the screen is larger than the 64 KB window,
// so a row goes through the chip's bank and is split where it crosses one.
#include "hardware.h"
#include "kit_state.h"
#include "video_memory.h"

namespace {

void SelectBank(uint8_t bank) {
    if (bank == Kit.bank) return;
    Kit.bank = bank;
    if (Kit.shown >= kFirstVideo7Type) Video7Bank(bank);
    else if (Kit.shown >= kFirstParadiseType) ParadiseBank(bank);
    else TsengBank(bank);
}

}  // namespace

void BankedRow(uint16_t y, uint16_t xByte, const uint8_t* data, uint16_t count) {
    uint32_t at = uint32_t(y) * Target.pitch + xByte;
    uint16_t offset = uint16_t(at);
    uint16_t fits = uint16_t(0x10000 - offset);  // 0: the whole window
    SelectBank(uint8_t(at >> 16));
    uint16_t first = fits != 0 && fits < count ? fits : count;
    CopyToScreen(Target.segment, offset, data, first);
    if (first == count) return;
    SelectBank(uint8_t((at >> 16) + 1));
    CopyToScreen(Target.segment, 0, data + first, uint16_t(count - first));
}
