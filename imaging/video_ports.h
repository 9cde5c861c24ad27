// The adapter registers the kit programs, by name.
#pragma once
#include <stdint.h>
#include "hardware.h"

constexpr uint16_t kSequencerIndex = 0x3C4, kSequencerData = 0x3C5;
constexpr uint8_t kSeqMapMask = 0x02;
constexpr uint8_t kSeqVideo7Extensions = 0x06;  // EAh enables, AEh disables
constexpr uint8_t kSeqVideo7Bank0 = 0xF9;       // bit 0: bank bit 0
constexpr uint8_t kSeqVideo7BankHigh = 0xF6;    // bits 0-1 write, 2-3 read: bank bits 2-3
constexpr uint8_t kVideo7EnableValue = 0xEA;

constexpr uint16_t kGraphicsIndex = 0x3CE;
constexpr uint8_t kGcSetReset = 0x00, kGcEnableSetReset = 0x01, kGcDataRotate = 0x03;
constexpr uint8_t kGcMode = 0x05, kGcBitMask = 0x08;
constexpr uint8_t kGcParadiseBank = 0x09;    // PR0A: bank base in 4 KB units
constexpr uint8_t kGcParadiseUnlock = 0x0F;  // PR5: 5 unlocks PR0-PR4
constexpr uint8_t kParadiseUnlockValue = 0x05;

constexpr uint16_t kMiscOutputWrite = 0x3C2, kMiscOutputRead = 0x3CC;
constexpr uint8_t kMiscVideo7BankBit = 0x20;  // bank bit 1

constexpr uint16_t kTsengSegment = 0x3CD;

constexpr uint16_t kHerculesCrtcIndex = 0x3B4, kHerculesCrtcData = 0x3B5;
constexpr uint16_t kHerculesMode = 0x3B8, kHerculesConfig = 0x3BF;
constexpr uint8_t kHercGraphics = 0x02, kHercVideoOn = 0x08, kHercBlink = 0x20,
                  kHercPage1 = 0x80;
constexpr uint8_t kHercAllowBothPages = 0x03, kHercTextOnly = 0x00;

// One indexed register (index port, data at the next port) in one word write.
inline void SetIndexed(uint16_t port, uint8_t index, uint8_t value) {
    OutWord(port, uint16_t(value << 8 | index));
}
inline uint8_t GetIndexed(uint16_t port, uint8_t index) {
    OutByte(port, index);
    return InByte(uint16_t(port + 1));
}
