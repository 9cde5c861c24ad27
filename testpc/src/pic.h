// The 8259 interrupt controller as the BIOS programs it: IRQ n on vector 08h+n,
// fixed priorities (IRQ 0 highest), non-specific and specific end of interrupt.
// A program that initialises it again keeps the BIOS's setting; it may read
// back the request or in-service register and set the mask.
#pragma once

#include <cstdint>

namespace testpc {

class Pic {
public:
    uint8_t irr = 0;   // requested
    uint8_t isr = 0;   // in service
    uint8_t imr = 0xB8;  // as the BIOS leaves it: IRQ 0, 1, 2 and 6 enabled
    uint8_t initStep = 0;  // ICW2..ICW4 still expected on 21h
    bool readIsr = false;  // OCW3: reads of 20h give the in-service register

    void Raise(int irq) { irr |= uint8_t(1 << irq); }
    // The IRQ that would be delivered now, or -1: unmasked, requested and of
    // higher priority than every IRQ in service.
    int Pending() const {
        uint8_t ready = uint8_t(irr & ~imr);
        for (int i = 0; i < 8; ++i) {
            if (isr & (1 << i)) return -1;
            if (ready & (1 << i)) return i;
        }
        return -1;
    }
    void Acknowledge(int irq) {
        irr &= uint8_t(~(1 << irq));
        isr |= uint8_t(1 << irq);
    }
    // Returns the IRQ whose in-service bit was cleared, or -1.
    int EndOfInterrupt(uint8_t command) {
        if ((command & 0xE0) == 0x60) {  // specific
            int irq = command & 7;
            isr &= uint8_t(~(1 << irq));
            return irq;
        }
        for (int i = 0; i < 8; ++i)
            if (isr & (1 << i)) {
                isr &= uint8_t(~(1 << i));
                return i;
            }
        return -1;
    }
    bool InService(int irq) const { return isr & (1 << irq); }

    // Ports 20h and 21h.
    uint8_t Read(uint16_t port) const { return port == 0x20 ? (readIsr ? isr : irr) : imr; }
    // What a write did that the machine has to follow up.
    struct Written {
        bool endOfInterrupt = false;
        int ended = -1;       // the IRQ the end of interrupt took out of service
        bool masked = false;  // a new mask
    };
    Written Write(uint16_t port, uint8_t v) {
        Written w;
        if (port == 0x21) {
            if (initStep) {
                --initStep;
            } else {
                imr = v;
                w.masked = true;
            }
        } else if (v & 0x10) {  // ICW1
            initStep = (v & 1) ? 3 : 2;
        } else if ((v & 0x18) == 0x08) {  // OCW3
            if (v & 2) readIsr = v & 1;
        } else if (v & 0x20) {
            w.endOfInterrupt = true;
            w.ended = EndOfInterrupt(v);
        }
        return w;
    }
};

}  // namespace testpc
