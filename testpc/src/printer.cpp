// The printer BIOS (INT 17h) over the printer of printer.h.
#include "impl.h"

namespace testpc {

void Machine::Impl::Int17() {
    const uint8_t function = ah();
    if (function > 2) {
        FaultHere("INT 17h function AH=" + std::to_string(function) + " is not implemented in the test PC");
        return;
    }
    PrinterCall call{function, dx(), al(), 0};
    // Only LPT1 exists; another printer number answers time-out and I/O error.
    call.status = dx() == 0 ? (function == 0 ? printer.NextStatus() : printer.status) : uint8_t(0x29);
    printer.log.push_back(call);
    SetAH(call.status);
}

}  // namespace testpc
