// I/O ports: the interrupt controller (pic.h), timer (pit.h), keyboard
// controller (keyboard.h) and printer status; the display adapter answers its
// own (3B0h-3DFh). Ports nobody answers read FFh, as on an open bus.
#include "impl.h"

namespace testpc {
uint32_t Machine::Impl::PortIn(uint16_t port, int size) {
    if (size == 2) return PortIn(port, 1) | (PortIn(uint16_t(port + 1), 1) << 8);
    if (port >= 0x3B0 && port <= 0x3DF) {
        std::optional<uint8_t> value = video->PortRead(port, Time());
        if (port == 0x3DA && value) NoteStatusRead(*value);
        return value.value_or(0xFF);
    }
    switch (port) {
        case 0x20:
        case 0x21: return pic.Read(port);
        case 0x40: return timer.ReadCounter0(Time(), cfg.instructionsPerTick);
        case 0x60:
            return keyboard.ReadData();
        case 0x61: return uint8_t((keyboard.portB & 0x0F) | ((Time() / 15) & 1 ? 0x10 : 0) | ((Time() / 30) & 1 ? 0x20 : 0));
        case 0x64: return keyboard.Status();
        case 0x379: return printer.StatusPort();
        default:
            return 0xFF;
    }
}

void Machine::Impl::PortOut(uint16_t port, int size, uint32_t value) {
    if (size == 2) {
        PortOut(port, 1, value & 0xFF);
        PortOut(uint16_t(port + 1), 1, (value >> 8) & 0xFF);
        return;
    }
    uint8_t v = uint8_t(value);
    if (port >= 0x3B0 && port <= 0x3DF) {
        video->PortWrite(port, v);
        return;
    }
    switch (port) {
        case 0x20:
        case 0x21: {
            const Pic::Written w = pic.Write(port, v);
            if (w.ended == 1 || w.masked) FeedKeyboard();
            // The run loop delivers what became deliverable once IF allows.
            if ((w.endOfInterrupt || w.masked) && pic.Pending() >= 0) StopAtNextBlock();
            break;
        }
        case 0x43:
            timer.WriteControl();
            break;
        case 0x61:
            keyboard.WritePortB(v);
            break;
        default:
            break;
    }
}

}  // namespace testpc
