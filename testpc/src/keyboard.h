// The keyboard controller (8042) as programs and the BIOS see it: the scan
// codes the test typed, the one byte in the output buffer, and port 61h,
// whose bit 7 acknowledges that byte.
#pragma once

#include <cstdint>
#include <deque>

namespace testpc {

struct KeyboardController {
    std::deque<uint8_t> queue;  // scan codes not yet in the controller
    uint8_t data = 0;           // output buffer, port 60h
    bool full = false;          // status bit 0, port 64h
    uint8_t portB = 0;          // 61h as last written
    // The BIOS keyboard code in ROM.
    uint16_t int16Wait = 0;       // INT 16h's waiting loop
    uint16_t int09BreakPath = 0;  // INT 09h's way out through INT 1Bh

    // Everything typed has been taken out of the controller.
    bool Drained() const { return queue.empty() && !full; }
    uint8_t Status() const { return uint8_t(0x14 | (full ? 1 : 0)); }
    uint8_t ReadData() {
        full = false;
        return data;
    }
    void WritePortB(uint8_t v) {
        if (v & 0x80) full = false;  // acknowledge: the controller may send the next byte
        portB = v;
    }
    // The next scan code into the output buffer; false when it is busy or nothing waits.
    bool Load() {
        if (full || queue.empty()) return false;
        data = queue.front();
        queue.pop_front();
        full = true;
        return true;
    }
};

}  // namespace testpc
