// The printer BIOS (INT 17h) with a status the test sets, and a log of every call.
#include "impl.h"

namespace testpc {

uint8_t Machine::Impl::NextPrinterStatus() {
    if (printerStatusQueue.empty()) return printerStatus;
    printerStatus = printerStatusQueue.front();
    printerStatusQueue.pop_front();
    return printerStatus;
}

void Machine::Impl::Int17() {
    const uint8_t function = ah();
    if (function > 2) {
        FaultHere("INT 17h function AH=" + std::to_string(function) + " is not implemented in the test PC");
        return;
    }
    PrinterCall call{function, dx(), al(), 0};
    // Only LPT1 exists; another printer number answers time-out and I/O error.
    call.status = dx() == 0 ? (function == 0 ? NextPrinterStatus() : printerStatus) : uint8_t(0x29);
    printerLog.push_back(call);
    SetAH(call.status);
}

}  // namespace testpc
