/*
 * Identifies the display adapter by elimination and keeps the result in globals. DetectAdapter
 * takes the text segment from the active CRT controller, then Probe works from Hercules through
 * VGA and EGA down to MDA, CGA and MCGA, each test relying on the earlier ones having settled
 * nothing.
 */
#include "adapter.h"
#include "bios_video.h"
#include "hardware.h"
#include "interrupt_call.h"

int16_t AdapterCode;
uint16_t VideoSegment;
uint16_t RetracePort;

namespace {
constexpr uint16_t kMonochromeStatusPort = 0x3BA;
constexpr uint8_t kVerticalSync = 0x80;
constexpr uint16_t kHerculesReadings = 32768;
constexpr uint8_t kDisplayCombination = 0x1A;
constexpr uint8_t kVgaAnalogMono = 0x07;
constexpr uint8_t kVgaAnalogColour = 0x08;
constexpr uint8_t kMcgaAnalogMono = 0x0B;
constexpr uint8_t kEgaSecondSwitchGroup = 0x06;

enum : int16_t {
    kMda = 1, kHercules, kCga, kEgaMono, kEgaColour, kVgaMono, kVgaColour,
    kMcgaMono, kMcgaColour, kEgaColourSecondGroup, kVgaMonoInColour
};

// A Hercules card's status bit 7 follows vertical sync; an MDA's never moves.
bool StatusBitMoves() {
    uint8_t first = InByte(kMonochromeStatusPort) & kVerticalSync;
    // Returns at the first change; an MDA costs all 32768 readings.
    for (uint16_t i = 0; i < kHerculesReadings; ++i)
        if ((InByte(kMonochromeStatusPort) & kVerticalSync) != first) return true;
    return false;
}

Registers& DisplayCombination() { return Interrupt(0x10, 0x1A00); }

int16_t Probe(bool mono) {
    if (mono && StatusBitMoves()) return kHercules;

    const Registers& vga = DisplayCombination();
    if (vga.al() == kDisplayCombination) {
        if (vga.bl() == kVgaAnalogMono) return mono ? kVgaMono : kVgaMonoInColour;
        if (vga.bl() == kVgaAnalogColour) return mono ? kVgaMono : kVgaColour;
    }

    // BL goes in as 10h and an EGA BIOS replaces it, so 10h coming back means no EGA.
    const Registers& ega = Interrupt(0x10, 0x1200, 0x0010);
    if (ega.bl() != 0x10) {
        bool colourMode = ega.bh() == 0;
        if ((ega.cl() & kEgaSecondSwitchGroup) != kEgaSecondSwitchGroup)
            return colourMode ? kEgaColour : kEgaMono;
        if (colourMode) return kEgaColourSecondGroup;
    }

    if (mono) return kMda;

    const Registers& mcga = DisplayCombination();
    // AX went in as 1A00h, so AL still 0 means the BIOS did not answer function 1Ah, which leaves
    // a CGA.
    if (mcga.al() == 0) {
        RetracePort = kColourStatusPort;
        return kCga;
    }
    RetracePort = 0;
    return mcga.bl() == kMcgaAnalogMono ? kMcgaMono : kMcgaColour;
}
}  // namespace

int16_t DetectAdapter() {
    if (AdapterCode != 0) return AdapterCode;
    bool mono = MonochromeCrtc();
    VideoSegment = mono ? kMonochromeSegment : kColourSegment;
    AdapterCode = Probe(mono);
    return AdapterCode;
}
