// The 8259 interrupt controller as the BIOS programs it: IRQ n on vector 08h+n,
// fixed priorities (IRQ 0 highest), non-specific and specific end of interrupt.
#pragma once

#include <cstdint>

namespace testpc {

class Pic {
public:
    uint8_t irr = 0;   // requested
    uint8_t isr = 0;   // in service
    uint8_t imr = 0xB8;  // as the BIOS leaves it: IRQ 0, 1, 2 and 6 enabled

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
};

}  // namespace testpc
