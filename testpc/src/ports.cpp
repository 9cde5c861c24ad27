// I/O ports: interrupt controller, timer, keyboard controller and printer
// status here; the display adapter answers its own (3B0h-3DFh). Ports nobody
// answers read FFh, as on an open bus.
#include "impl.h"

namespace testpc {
uint32_t Machine::Impl::PortIn(uint16_t port, int size) {
    if (size == 2) return PortIn(port, 1) | (PortIn(uint16_t(port + 1), 1) << 8);
    if (port >= 0x3B0 && port <= 0x3DF) {
        std::optional<uint8_t> value = video->PortRead(port, Time());
        if (port == 0x3DA && value) NoteStatusRead(*value);
        return value.value_or(0xFF);
    }
    PortRegisters& s = ports;
    switch (port) {
        case 0x20: return s.picReadIsr ? pic.isr : pic.irr;
        case 0x21: return pic.imr;
        case 0x40: {
            if (!s.pitHighByte) {
                uint64_t sinceTick = cfg.instructionsPerTick - (nextTick - Time());
                s.pitLatched = uint16_t(0xFFFF - (sinceTick * 0x10000 / cfg.instructionsPerTick));
            }
            s.pitHighByte = !s.pitHighByte;
            return s.pitHighByte ? (s.pitLatched & 0xFF) : (s.pitLatched >> 8);
        }
        case 0x60:
            kbdFull = false;
            return kbdData;
        case 0x61: return uint8_t((portB & 0x0F) | ((Time() / 15) & 1 ? 0x10 : 0) | ((Time() / 30) & 1 ? 0x20 : 0));
        case 0x64: return uint8_t(0x14 | (kbdFull ? 1 : 0));
        case 0x379: return uint8_t((printerStatus & 0xF8) ^ 0x48);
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
    PortRegisters& s = ports;
    switch (port) {
        case 0x20:
            if (v & 0x10) {  // ICW1: the BIOS's own setting is kept
                s.picInitStep = (v & 1) ? 3 : 2;
            } else if ((v & 0x18) == 0x08) {  // OCW3
                if (v & 2) s.picReadIsr = v & 1;
            } else if (v & 0x20) {  // end of interrupt
                int irq = pic.EndOfInterrupt(v);
                if (irq == 1) FeedKeyboard();
                if (pic.Pending() >= 0) StopAtNextBlock();  // the run loop delivers it once IF allows
            }
            break;
        case 0x21:
            if (s.picInitStep) {
                --s.picInitStep;
            } else {
                pic.imr = v;
                FeedKeyboard();
                if (pic.Pending() >= 0) StopAtNextBlock();
            }
            break;
        case 0x43:
            s.pitHighByte = false;
            break;
        case 0x61:
            if (v & 0x80) kbdFull = false;  // acknowledge: the controller may send the next byte
            portB = v;
            break;
        default:
            break;
    }
}

}  // namespace testpc
