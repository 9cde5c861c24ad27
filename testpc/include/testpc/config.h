// How an emulated PC is put together: display adapter, DOS version, mouse,
// printer, timing and the guards that turn guest faults into test failures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testpc {

// The display adapter and its BIOS, each answering the probes as the card does.
enum class Adapter {
    Mda,         // monochrome CRT controller, 3BAh bit 7 steady
    Hercules,    // monochrome CRT controller, 3BAh bit 7 follows vertical sync
    Cga,         // colour controller, no EGA answer, no INT 10h 1Ah
    EgaMono,     // INT 10h 12h/10h answers BH=1
    EgaColour,   // INT 10h 12h/10h answers BH=0
    VgaColour,   // INT 10h 1A00h active display 8, colour controller
    VgaMono,     // INT 10h 1A00h active display 7, monochrome controller
    McgaColour,  // INT 10h 1A00h active display 0Ch, no EGA answer
    McgaMono,    // INT 10h 1A00h active display 0Bh, no EGA answer
    Tseng,       // VGA colour without a Video7 or Paradise signature (see tsengChip)
    Paradise,    // VGA colour, "VGA=" at C000:007Dh (and "PARADISE", see paradiseName)
    Video7,      // VGA colour, INT 10h AX=6F00h answers BX=5637h
};

// The Tseng Labs chip of Adapter::Tseng. Their bank register 3CDh differs:
// ET4000 bits 0-3 write bank, 4-7 read bank (A5h reads back A5h); ET3000
// bits 0-2 write, 3-5 read, bit 6 64 KiB segments (A5h reads back 25h).
enum class TsengChip { Et4000, Et3000 };

// Parses "vga", "ega", "egamono", "cga", "mda", "hercules", "mcga", "mcgamono",
// "vgamono", "tseng", "paradise", "video7"; throws std::invalid_argument otherwise.
Adapter ParseAdapter(const std::string& name);
const char* AdapterName(Adapter adapter);

enum class MouseMode {
    Absent,   // vector 33h has offset 0: no driver at all
    Present,  // driver loaded, two-button mouse attached (reset answers FFFFh)
    NoMouse,  // driver loaded, no mouse attached (reset answers 0)
};

// A range of linear guest addresses, [begin, end).
struct AddressRange {
    uint32_t begin = 0;
    uint32_t end = 0;
};

struct MachineConfig {
    Adapter adapter = Adapter::VgaColour;
    // Switch settings the EGA BIOS reports in CL for INT 10h 12h/10h (EGA models only).
    uint8_t egaSwitches = 0x09;
    TsengChip tsengChip = TsengChip::Et4000;
    // Adapter::Paradise: the word PARADISE in the first 500 bytes of the video
    // BIOS, as in a real Paradise BIOS's own text. false gives a ROM like
    // DOSBox's, which has only the "VGA=" signature.
    bool paradiseName = true;
    // DOS version reported by INT 21h 30h: major 2..6, minor as DOS reports it (e.g. 2.11 -> 2, 11).
    uint8_t dosMajor = 5;
    uint8_t dosMinor = 0;
    // DOS 2 only: the InDOS segment holds the "cmp byte [flag],0 / jnz / int 28h"
    // code whose operand locates the critical-error flag; false leaves it out.
    bool dos2CriticalPattern = true;
    // File and directory calls (3Ch..42h, 4Eh, 4Fh) and absolute disk reads and writes
    // (INT 25h, 26h) stay inside DOS, InDOS raised and interrupts enabled, for this many
    // timer ticks (a slow disk).
    uint32_t dosCallTicks = 0;
    // DOS 5 upper memory: one free block at D000h-EFFFh behind a system block
    // ("SC", A000h-CFFFh) that ends the conventional arena while the two are
    // not linked (5802h/5803h); Machine::SetLoadHigh loads programs there.
    bool upperMemory = false;
    // BREAK=ON: every DOS call but 33h, 50h, 51h and 62h first looks for a
    // Ctrl-C waiting in the keyboard buffer and issues INT 23h for it.
    bool breakOn = false;
    // BIOS video, disk, serial and printer calls (INT 10h, 13h, 14h, 17h) stay
    // inside the BIOS service, interrupts enabled, for this many timer ticks.
    struct BiosCallTicks {
        uint32_t video = 0, disk = 0, serial = 0, printer = 0;
    } biosCallTicks;
    MouseMode mouse = MouseMode::Absent;
    // INT 17h status byte of LPT1 until the test sets another (90h: selected, not busy).
    uint8_t printerStatus = 0x90;
    // false: DOS PRN output is only captured. true: DOS prints each PRN character
    // through the printer model (one PrinterLog entry and one status each) and a
    // status with time-out, I/O error or out of paper raises INT 24h for PRN.
    bool prnFollowsPrinterStatus = false;
    // One timer tick (IRQ 0) every this many guest instructions.
    uint32_t instructionsPerTick = 50000;
    // A run (one Run call) that executes more guest instructions than this fails as a hang.
    uint64_t instructionBudget = 200'000'000;
    // When not empty, any guest write outside these ranges fails the run
    // (writes made by the test PC's own BIOS and DOS services are not checked).
    std::vector<AddressRange> allowedWrites;
};

}  // namespace testpc
