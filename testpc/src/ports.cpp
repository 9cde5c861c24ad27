// I/O ports: interrupt controller, timer, keyboard controller, CRT controllers
// and status ports. Ports nobody answers read FFh, as on an open bus.
#include "impl.h"

namespace testpc {
uint32_t Machine::Impl::PortIn(uint16_t port, int size) {
    if (size == 2) return PortIn(port, 1) | (PortIn(uint16_t(port + 1), 1) << 8);
    if (auto own = video->PortRead(port)) return *own;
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
        case 0x3B5: return video->MonochromeDisplay() ? s.crtc[0][s.crtcIndex[0] & 31] : 0xFF;
        case 0x3D5: return !video->MonochromeDisplay() || cfg.adapter == Adapter::VgaMono ? s.crtc[1][s.crtcIndex[1] & 31] : 0xFF;
        case 0x3BA:
            if (!video->MonochromeDisplay() && cfg.adapter != Adapter::VgaMono) return 0xFF;
            return video->StatusPort(port, Time());
        case 0x3DA: {
            if (video->MonochromeDisplay() && cfg.adapter != Adapter::VgaMono) return 0xFF;
            uint8_t status = video->StatusPort(port, Time());
            NoteStatusRead(status);
            return status;
        }
        case 0x379: return uint8_t((printerStatus & 0xF8) ^ 0x48);
        default:
            if (port >= 0x3C0 && port <= 0x3CF) return s.other[port & 0x3FF];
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
    if (video->PortWrite(port, v)) return;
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
        case 0x3B4: s.crtcIndex[0] = v; break;
        case 0x3B5: s.crtc[0][s.crtcIndex[0] & 31] = v; break;
        case 0x3D4: s.crtcIndex[1] = v; break;
        case 0x3D5: s.crtc[1][s.crtcIndex[1] & 31] = v; break;
        default:
            if (port >= 0x3C0 && port <= 0x3CF) s.other[port & 0x3FF] = v;
            break;
    }
}

}  // namespace testpc
