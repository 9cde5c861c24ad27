// Video7 V7VGA: the bank number is spread over three registers, which the
// extensions must be enabled to reach.
#include "hardware.h"
#include "video_memory.h"
#include "video_ports.h"

void Video7AfterModeSet() { SetIndexed(kSequencerIndex, kSeqVideo7Extensions, kVideo7EnableValue); }

void Video7Bank(uint8_t bank) {
    SetIndexed(kSequencerIndex, kSeqVideo7Bank0, uint8_t(bank & 1));
    uint8_t misc = InByte(kMiscOutputRead);
    misc = uint8_t((misc & ~kMiscVideo7BankBit) | ((bank & 2) ? kMiscVideo7BankBit : 0));
    OutByte(kMiscOutputWrite, misc);
    // Bits 2-3 of the bank in both the write (0-1) and the read (2-3) field.
    uint8_t high = uint8_t((bank >> 2 & 3) * 5);
    uint8_t value = uint8_t((GetIndexed(kSequencerIndex, kSeqVideo7BankHigh) & 0xF0) | high);
    SetIndexed(kSequencerIndex, kSeqVideo7BankHigh, value);
}
