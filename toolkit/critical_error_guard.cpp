/*
 * Swaps the interrupt 24h vector for the guard's lifetime and turns the handler's flag into a
 * result for each DOS call. The old vector is fetched before the new one goes in.
 */
#include "critical_error_guard.h"
#include "hardware.h"
#include "interrupt_call.h"

// In the runtime: the interrupt 24h entry and the flag it sets.
extern "C" void CriticalErrorHandler();
extern "C" volatile uint8_t CriticalErrorFlag;

namespace {
constexpr uint8_t kCriticalErrorInterrupt = 0x24;
}  // namespace

CriticalErrorGuard::CriticalErrorGuard() {
    Registers regs = Interrupt(0x21, 0x3500 | kCriticalErrorInterrupt);
    savedOffset_ = regs.bx;
    savedSegment_ = regs.es;
    SetVector(kCriticalErrorInterrupt,
              FarAddress{NearOffset(reinterpret_cast<const void*>(&CriticalErrorHandler)), DataSegment()});
    CriticalErrorFlag = 0;
}

CriticalErrorGuard::~CriticalErrorGuard() {
    SetVector(kCriticalErrorInterrupt, FarAddress{savedOffset_, savedSegment_});
}

bool CriticalErrorGuard::Dos(Registers& regs) {
    CallInterrupt(0x21, regs);
    // Carry alone could miss an ignored error; clearing the flag afterwards charges it to one call
    // only.
    critical_ = CriticalErrorFlag != 0;
    CriticalErrorFlag = 0;
    return !critical_ && !regs.Carry();
}
