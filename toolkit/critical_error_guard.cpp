#include "critical_error_guard.h"
#include "hardware.h"
#include "interrupt_call.h"

// In the runtime: the interrupt 24h entry and the flag it sets.
extern "C" void CriticalErrorHandler();
extern "C" volatile uint8_t CriticalErrorFlag;

namespace {
constexpr uint8_t kCriticalErrorInterrupt = 0x24;

void SetVector(uint16_t segment, uint16_t offset) {
    Registers regs = RegistersFor(0x2500 | kCriticalErrorInterrupt, 0, 0, offset);
    regs.ds = segment;
    CallInterrupt(0x21, regs);
}
}  // namespace

CriticalErrorGuard::CriticalErrorGuard() {
    Registers regs = Interrupt(0x21, 0x3500 | kCriticalErrorInterrupt);
    savedOffset_ = regs.bx;
    savedSegment_ = regs.es;
    SetVector(DataSegment(), NearOffset(reinterpret_cast<const void*>(&CriticalErrorHandler)));
    CriticalErrorFlag = 0;
}

CriticalErrorGuard::~CriticalErrorGuard() { SetVector(savedSegment_, savedOffset_); }

bool CriticalErrorGuard::Dos(Registers& regs) {
    CallInterrupt(0x21, regs);
    critical_ = CriticalErrorFlag != 0;
    CriticalErrorFlag = 0;
    return !critical_ && !regs.Carry();
}
