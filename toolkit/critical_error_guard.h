// Keeps DOS's critical-error prompt away while it lives: installs its own
// interrupt 24h handler (answer "ignore", note that it happened) and puts
// the previous vector back when it ends.
#pragma once
#include <stdint.h>
#include "registers.h"

class CriticalErrorGuard {
public:
    CriticalErrorGuard();
    ~CriticalErrorGuard();
    CriticalErrorGuard(const CriticalErrorGuard&) = delete;
    CriticalErrorGuard& operator=(const CriticalErrorGuard&) = delete;

    // Interrupt 21h; false when DOS reported a failure (carry) or a
    // critical error happened during the call.
    bool Dos(Registers& regs);
    // Whether the last Dos call met a critical error.
    bool CriticalErrorMet() const { return critical_; }

private:
    uint16_t savedOffset_;
    uint16_t savedSegment_;
    bool critical_ = false;
};
