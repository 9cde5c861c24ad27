// An emulated IBM PC with BIOS and DOS that runs real DOS executables.
//
// Rows and columns in this interface are counted from 1 (row 1 is the top row),
// as the programs under test count them. Faults of the guest (an interrupt or
// function the test PC does not implement, a hang, an invalid opcode, a write
// into ROM or outside the allowed ranges) throw GuestFault from Run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "testpc/config.h"
#include "testpc/files.h"

namespace testpc {

class GuestFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// When Run stops. Whatever is asked, Run also stops when the program ends.
struct Until {
    enum class Kind { Exit, KeyWait, Ticks, Instructions };
    Kind kind = Kind::Exit;
    uint64_t count = 0;
    // The program ends (DOS 4Ch, 00h, INT 20h) or goes resident (31h, INT 27h).
    // Waiting for a key with no key left to deliver is a fault in this mode.
    static Until Exit() { return {Kind::Exit, 0}; }
    // The guest idles in INT 16h or in DOS console input and every pressed key
    // has been consumed (also stops on exit).
    static Until KeyWait() { return {Kind::KeyWait, 0}; }
    // This many timer ticks have passed (also stops on exit).
    static Until Ticks(uint64_t ticks) { return {Kind::Ticks, ticks}; }
    // This many guest instructions have run (also stops on exit).
    static Until Instructions(uint64_t n) { return {Kind::Instructions, n}; }
};

enum class StopReason { Exited, Resident, WaitingForKey, TicksElapsed, InstructionsElapsed };
const char* StopReasonName(StopReason reason);

struct RunResult {
    StopReason reason = StopReason::Exited;
    uint8_t returnCode = 0;  // valid for Exited and Resident
};

struct CpuRegisters {
    uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0, esi = 0, edi = 0, ebp = 0, esp = 0;
    uint16_t cs = 0, ds = 0, es = 0, ss = 0, fs = 0, gs = 0, ip = 0, flags = 0;
    uint16_t ax() const { return uint16_t(eax); }
    uint16_t bx() const { return uint16_t(ebx); }
    uint16_t cx() const { return uint16_t(ecx); }
    uint16_t dx() const { return uint16_t(edx); }
    uint16_t sp() const { return uint16_t(esp); }
    bool carry() const { return flags & 1; }
    bool zero() const { return flags & 0x40; }
};

struct Cursor {
    int row = 1, column = 1;        // of the active page
    uint8_t startLine = 6, endLine = 7;  // scan lines of the shape (0040:0061, 0040:0060)
    bool hidden = false;             // start line bit 5 set
};

struct ProgramInfo {
    uint16_t psp = 0;          // segment of the PSP
    uint16_t loadSegment = 0;  // PSP + 10h: where the image starts
    uint16_t blockParagraphs = 0;  // size of the program's memory block
    uint32_t imageBegin = 0;   // linear address of the load image
    uint32_t imageEnd = 0;     // linear end of the program's memory block
};

// One INT 17h call as the printer BIOS saw it.
struct PrinterCall {
    uint8_t function = 0;  // AH: 0 print, 1 initialise, 2 status
    uint16_t printer = 0;  // DX
    uint8_t character = 0; // AL (function 0)
    uint8_t status = 0;    // AH returned
};

// Why a marked drive or file fails: the DOS error code handed to INT 24h in DI
// (0 write-protected, 2 drive not ready, 0Ah write fault, 0Bh read fault, ...).
struct CriticalFailure {
    uint8_t errorCode = 2;
    // Failures still to come; each retry uses one. -1: fails for ever.
    int times = -1;
};

struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3
    uint32_t Pixel(int x, int y) const;  // 0xRRGGBB
};

// The screen as palette indexes, at the mode's own size: in graphics modes
// the colour number the program drew (2, 4 or 16 colours: the value in video
// memory before the palette registers; 256 colours: the byte); in text modes
// the text colour 0-15 of each pixel of the 8x16 cells.
struct IndexFrame {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width * height, row by row
    uint8_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Guest writes into video memory (A0000h-BFFFFh) that a test forbids. A write
// fails the run unless it lands in the page the display shows (when
// visiblePage) or in one of the ranges. Where a write lands is its offset in
// display memory as Machine::DisplayByte counts it: past banks and plane
// selection. The failure names the address, that offset and CS:IP.
struct VideoWriteGuard {
    bool visiblePage = false;
    std::vector<AddressRange> ranges;  // display memory offsets, [begin, end)
};

class Machine {
public:
    explicit Machine(const MachineConfig& config = {});
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    const MachineConfig& Config() const;

    // --- files ---
    FileSystem& Files();
    // Adds the host file to the root of drive C: under its own (upper-cased) name
    // and returns the DOS path ("C:\\NAME.EXE").
    std::string AddProgram(const std::filesystem::path& hostFile);

    // --- running ---
    // Loads an EXE or COM file from the test disk with the command tail (" alpha beta":
    // the leading blank as COMMAND.COM passes it). The CPU then stands at its entry.
    ProgramInfo Load(const std::string& dosPath, const std::string& tail = "");
    // Runs from where the machine stands until the condition holds.
    RunResult Run(Until until = Until::Exit());
    // With MachineConfig::upperMemory: while on, Load puts the program and its
    // environment in upper memory when they fit there (LOADHIGH).
    void SetLoadHigh(bool on);
    // Load and Run in one.
    RunResult RunProgram(const std::string& dosPath, const std::string& tail = "", Until until = Until::Exit());
    // The last loaded program (the resident one stays where it is when the next loads).
    const ProgramInfo& Program() const;
    // After the last program ended: true while the machine idles at the prompt.
    bool AtPrompt() const;
    uint8_t ReturnCode() const;
    // How the last program ended (DOS 4Dh AH): 0 normally, 1 Ctrl-C, 2 critical-error abort, 3 resident.
    uint8_t ExitType() const;

    // --- keyboard ---
    void PressKey(std::string_view name);      // "Alt+V": make and break with modifiers
    void PressKeys(std::string_view list);     // "Alt+V,Down,Enter"
    void TypeText(std::string_view text);      // printable text, "\r" for Enter
    void KeyDown(std::string_view name);       // make code only
    void KeyUp(std::string_view name);         // break code only
    void SendScanCodes(const std::vector<uint8_t>& codes);  // raw bytes to port 60h, in order
    // Puts a key straight into the BIOS keyboard buffer (high byte scan code, low byte character).
    void PutKeyInBuffer(uint16_t key);
    bool KeysPending() const;  // scan codes not yet taken by the keyboard controller

    // --- mouse (driver pixels: 8 per text cell in 80-column text) ---
    void MoveMouse(int x, int y);
    void MoveMouseToCell(int row, int column);  // 1-based text cell
    void SetMouseButtons(uint16_t buttons);     // bit 0 left, 1 right, 2 middle
    bool MouseCursorVisible() const;

    // --- screen ---
    int TextRows() const;     // rows of the current text mode (25, 43, 50)
    int TextColumns() const;  // 0040:004A
    uint8_t VideoMode() const;  // 0040:0049
    // Characters of a row of the active page as CP437 bytes / as UTF-8.
    std::string RowText(int row) const;
    std::string RowUtf8(int row) const;
    std::vector<uint8_t> RowAttributes(int row) const;
    uint8_t CharAt(int row, int column) const;
    uint8_t AttributeAt(int row, int column) const;
    // All rows as UTF-8 with trailing blanks trimmed, joined with '\n'.
    std::string ScreenUtf8() const;
    Cursor CursorState() const;
    // The visible screen as pixels: text in 8x16 font cells with the cursor and
    // the mouse text cursor; graphics at the mode's own size (320x200, 640x200,
    // 640x350, 640x480, 720x348, 800x600) from the CRTC start address and the
    // page shown, in the colours the adapter's palette gives.
    RgbImage Render() const;
    IndexFrame Frame() const;   // the same screen as palette indexes
    bool GraphicsShown() const; // a graphics picture (not text) is showing
    void SaveScreenshot(const std::filesystem::path& png) const;
    // Display memory as the adapter holds it: with plane 0-3 that byte of an
    // EGA/VGA plane; with plane -1 the linear view (256-colour modes: byte n in
    // plane n % 4, past any bank; text and CGA modes, MDA, Hercules, MCGA: the
    // offset from the start of the mode's segment).
    uint8_t DisplayByte(uint32_t offset, int plane = -1) const;

    // --- CPU and memory ---
    CpuRegisters Registers() const;
    void SetRegisters(const CpuRegisters& regs);
    uint8_t ReadByte(uint32_t linear) const;
    uint16_t ReadWord(uint32_t linear) const;
    uint8_t ReadByte(uint16_t segment, uint16_t offset) const;
    uint16_t ReadWord(uint16_t segment, uint16_t offset) const;
    std::vector<uint8_t> ReadBytes(uint32_t linear, size_t count) const;
    // Host writes into guest memory (translated code in the range is dropped).
    void WriteBytes(uint32_t linear, const std::vector<uint8_t>& bytes);
    void WriteByte(uint16_t segment, uint16_t offset, uint8_t value);
    void WriteWord(uint16_t segment, uint16_t offset, uint16_t value);
    // Interrupt vector n as (segment << 16) | offset.
    uint32_t Vector(uint8_t n) const;
    static uint32_t Linear(uint16_t segment, uint16_t offset) { return (uint32_t(segment) << 4) + offset; }

    // From now on any guest write outside these ranges fails the run (empty: no guard);
    // e.g. {{Program().imageBegin, Program().imageEnd}, {0xB8000, 0xC0000}} after Load.
    void SetAllowedWrites(const std::vector<AddressRange>& ranges);
    // From now on a guest video memory write the guard forbids fails the run ({}: no guard).
    void GuardVideoWrites(const VideoWriteGuard& guard);

    // --- time ---
    uint32_t BiosTicks() const;              // 0040:006C
    uint64_t InstructionsExecuted() const;   // guest instructions run so far (block counted)
    uint64_t TicksElapsed() const;           // timer interrupts raised so far

    // --- DOS and devices ---
    std::string Stdout() const;              // bytes written to handles 1 and 2 and DOS console output
    void ClearStdout();
    std::string PrnOutput() const;           // bytes DOS PRN (handle 4) got printed
    // Every printer BIOS call: the program's INT 17h calls (and, with
    // MachineConfig::prnFollowsPrinterStatus, those DOS makes for PRN).
    const std::vector<PrinterCall>& PrinterLog() const;
    std::string PrinterReceived() const;     // characters INT 17h accepted (status without error)
    void SetPrinterStatus(uint8_t status);   // from now on
    // Status for the next INT 17h calls, one per call, then the last value stays.
    void SetPrinterStatusSequence(const std::vector<uint8_t>& statuses);
    // Every disk access to the drive ('C') fails through INT 24h.
    void FailDrive(char drive, CriticalFailure failure = {});
    // Reads and writes of this file (opening still works) fail through INT 24h.
    void FailFile(const std::string& dosPath, CriticalFailure failure = {});
    int CriticalErrorsRaised() const;        // INT 24h calls made by DOS
    // Times the shell's own INT 24h handler (the one in force when no program
    // has set its own) showed "Abort, Retry, Fail?" on the console and took
    // the answer itself: fail where the call allows it, else abort.
    int DosPromptsShown() const;
    void SetDosCallTicks(uint32_t ticks);    // see MachineConfig::dosCallTicks
    // The next `calls` calls of BIOS vector 10h, 13h, 14h or 17h (-1: every
    // call from now on) stay that many ticks inside the service; see
    // MachineConfig::biosCallTicks. A call already waiting keeps its end.
    void SetBiosCallTicks(uint8_t vector, uint32_t ticks, int calls = -1);
    uint8_t InDosFlag() const;
    uint8_t CriticalErrorFlag() const;
    // The PSP segment DOS 50h sets and 51h/62h report: whose process DOS works for now.
    uint16_t CurrentPsp() const;

    // Writes into CGA text memory, in 80-column text, that the CRT controller
    // would show as snow: neither during the vertical retrace nor the one
    // write after a horizontal retrace seen at 3DAh within its scan line.
    uint64_t SnowWrites() const;

    // --- measurement ---
    // Entries into the test PC's own handler of vector n, however it was reached
    // (INT instruction, hardware interrupt, or a far call/jump through the vector).
    uint64_t InterruptsIssued(uint8_t n) const;
    // INT n instructions the guest executed (whatever handler they reached).
    uint64_t IntInstructions(uint8_t n) const;
    // Counts guest instructions exactly while CS:IP lies in [begin, end) (linear); for
    // benchmarks of handlers. Returns the counter id for InstructionsCounted.
    int CountInstructionsIn(uint32_t begin, uint32_t end);
    uint64_t InstructionsCounted(int counterId) const;

    class Impl;
private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace testpc
