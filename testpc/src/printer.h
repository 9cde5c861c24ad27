// The printer on LPT1: a status the test sets (or a sequence of them, one per
// character), the status port 379h, and a log of every call the BIOS served.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "testpc/machine.h"

namespace testpc {

struct Printer {
    uint8_t status = 0x90;        // as INT 17h returns it in AH
    std::deque<uint8_t> statuses; // the test's sequence still to come, one per character
    std::vector<PrinterCall> log;

    // The status a character is printed with: the next of the sequence, then that one.
    uint8_t NextStatus() {
        if (statuses.empty()) return status;
        status = statuses.front();
        statuses.pop_front();
        return status;
    }
    // 379h: the lines of AH as the port shows them, acknowledge and error inverted.
    uint8_t StatusPort() const { return uint8_t((status & 0xF8) ^ 0x48); }
};

}  // namespace testpc
