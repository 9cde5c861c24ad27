/*
 * Answers questions about the video hardware from one BIOS data byte or a single interrupt 10h
 * call, keeping no state.
 */
#include "bios_video.h"
#include "hardware.h"
#include "interrupt_call.h"

__attribute__((noinline)) bool MonochromeCrtc() {
    return PeekByte(kBiosDataSegment, kBiosCrtcPort) == kMonochromeCrtcLow;
}

bool EgaAnswers() { return Interrupt(0x10, 0x1200, 0x0010).bl() != 0x10; }

VideoState ReadVideoState() {
    Registers regs = Interrupt(0x10, 0x0F00);
    return VideoState{regs.al(), regs.ah(), regs.bh()};
}
