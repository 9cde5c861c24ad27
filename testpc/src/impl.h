// The machine's insides, shared by the CPU, BIOS, DOS and device models.
#pragma once

#include <unicorn/unicorn.h>

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "testpc/machine.h"
#include "bios_data.h"
#include "cga_snow.h"
#include "dos.h"
#include "keyboard.h"
#include "mouse.h"
#include "pic.h"
#include "pit.h"
#include "printer.h"
#include "video/adapter.h"

namespace testpc {

constexpr uint32_t kMemorySize = 0x110000;  // 1 MiB + 64 KiB (A20 on)
constexpr uint16_t kRomSegment = 0xF000;
constexpr uint16_t kDosSegment = 0x0070;    // DOS kernel data and code
constexpr uint16_t kBiosData = 0x0040;
constexpr uint16_t kSectorBuffer = 0x0700;  // DOS's one sector buffer, in kDosSegment below the first MCB

// Where the guest stands when it idles, waiting for an event.
enum class IdleKind { None, Keyboard, DosConsole, Halt };

class Machine::Impl {
public:
    explicit Impl(const MachineConfig& config);
    ~Impl();

    MachineConfig cfg;
    uc_engine* uc = nullptr;
    uint8_t* mem = nullptr;
    FileSystem fs;
    std::unique_ptr<VideoAdapter> video;
    Pic pic;
    Pit timer;

    // --- memory helpers (host side, no guards; video memory as the CPU sees it) ---
    static bool InVideo(uint32_t lin) { return lin - kVideoBegin < kVideoEnd - kVideoBegin; }
    uint8_t Rb(uint32_t lin) const {
        lin %= kMemorySize;
        return InVideo(lin) ? video->Peek(lin) : mem[lin];
    }
    uint16_t Rw(uint32_t lin) const { return uint16_t(Rb(lin) | (Rb(lin + 1) << 8)); }
    void Wb(uint32_t lin, uint8_t v) {
        lin %= kMemorySize;
        if (InVideo(lin)) video->Write(lin, v);
        else mem[lin] = v;
    }
    void Ww(uint32_t lin, uint16_t v) { Wb(lin, uint8_t(v)); Wb(lin + 1, uint8_t(v >> 8)); }
    static uint32_t Lin(uint16_t seg, uint16_t off) { return (uint32_t(seg) << 4) + off; }
    BiosDataArea bda;
    void DropCode(uint32_t begin, uint32_t end);  // host wrote guest code

    // --- registers ---
    uint32_t R(int reg) const;
    void W(int reg, uint32_t v);
    uint16_t ax() const { return uint16_t(R(UC_X86_REG_EAX)); }
    uint16_t bx() const { return uint16_t(R(UC_X86_REG_EBX)); }
    uint16_t cx() const { return uint16_t(R(UC_X86_REG_ECX)); }
    uint16_t dx() const { return uint16_t(R(UC_X86_REG_EDX)); }
    uint16_t si() const { return uint16_t(R(UC_X86_REG_ESI)); }
    uint16_t di() const { return uint16_t(R(UC_X86_REG_EDI)); }
    uint16_t bp() const { return uint16_t(R(UC_X86_REG_EBP)); }
    uint16_t ds() const { return uint16_t(R(UC_X86_REG_DS)); }
    uint16_t es() const { return uint16_t(R(UC_X86_REG_ES)); }
    uint16_t ss() const { return uint16_t(R(UC_X86_REG_SS)); }
    uint16_t sp() const { return uint16_t(R(UC_X86_REG_ESP)); }
    uint16_t cs() const { return uint16_t(R(UC_X86_REG_CS)); }
    uint16_t ip() const { return uint16_t(R(UC_X86_REG_EIP)); }
    uint8_t ah() const { return uint8_t(ax() >> 8); }
    uint8_t al() const { return uint8_t(ax()); }
    uint8_t bh() const { return uint8_t(bx() >> 8); }
    uint8_t bl() const { return uint8_t(bx()); }
    uint8_t ch() const { return uint8_t(cx() >> 8); }
    uint8_t cl() const { return uint8_t(cx()); }
    uint8_t dh() const { return uint8_t(dx() >> 8); }
    uint8_t dl() const { return uint8_t(dx()); }
    void SetAX(uint16_t v) { W16(UC_X86_REG_EAX, v); }
    void SetBX(uint16_t v) { W16(UC_X86_REG_EBX, v); }
    void SetCX(uint16_t v) { W16(UC_X86_REG_ECX, v); }
    void SetDX(uint16_t v) { W16(UC_X86_REG_EDX, v); }
    void SetSI(uint16_t v) { W16(UC_X86_REG_ESI, v); }
    void SetDI(uint16_t v) { W16(UC_X86_REG_EDI, v); }
    void SetBP(uint16_t v) { W16(UC_X86_REG_EBP, v); }
    void SetAH(uint8_t v) { SetAX(uint16_t((ax() & 0x00FF) | (v << 8))); }
    void SetAL(uint8_t v) { SetAX(uint16_t((ax() & 0xFF00) | v)); }
    void SetBH(uint8_t v) { SetBX(uint16_t((bx() & 0x00FF) | (v << 8))); }
    void SetBL(uint8_t v) { SetBX(uint16_t((bx() & 0xFF00) | v)); }
    void SetCH(uint8_t v) { SetCX(uint16_t((cx() & 0x00FF) | (v << 8))); }
    void SetCL(uint8_t v) { SetCX(uint16_t((cx() & 0xFF00) | v)); }
    void SetDH(uint8_t v) { SetDX(uint16_t((dx() & 0x00FF) | (v << 8))); }
    void SetDL(uint8_t v) { SetDX(uint16_t((dx() & 0xFF00) | v)); }
    void W16(int reg, uint16_t v) { W(reg, (R(reg) & 0xFFFF0000u) | v); }
    void SetSeg(int reg, uint16_t v) { W(reg, v); }
    uint16_t Flags() const { return uint16_t(R(UC_X86_REG_EFLAGS)); }
    void SetFlags(uint16_t f) { W(UC_X86_REG_EFLAGS, (R(UC_X86_REG_EFLAGS) & 0xFFFF0000u) | f | 2); }
    void SetFlag(uint16_t bit, bool on) { SetFlags(uint16_t(on ? Flags() | bit : Flags() & ~bit)); }
    void Push(uint16_t v);
    uint16_t Pop();
    void Jump(uint16_t seg, uint16_t off);
    CpuRegisters Snapshot() const;
    void Restore(const CpuRegisters& r);

    // Flags image of the INT frame a DOS-style service returns through (SS:SP+4 at the trap).
    uint32_t FrameFlagsAddress() const { return Lin(ss(), uint16_t(sp() + 4)); }
    void SetFrameCarry(bool on);
    void SetFrameFlag(uint16_t bit, bool on);

    // --- interrupts and traps ---
    using Service = std::function<void()>;
    std::unordered_map<uint32_t, Service> traps;  // linear address of a trap's int instruction
    // Assembles ROM/DOS stub bytes; returns the offset written at.
    struct Assembler {
        Impl& m;
        uint16_t seg;
        uint16_t pos;
        uint16_t Here() const { return pos; }
        void Byte(uint8_t b) { m.Wb(Lin(seg, pos++), b); }
        void Bytes(std::initializer_list<uint8_t> bs) { for (auto b : bs) Byte(b); }
        void Word(uint16_t w) { Byte(uint8_t(w)); Byte(uint8_t(w >> 8)); }
        uint16_t Trap(Service s);  // "int FEh" bound to the service
        void JumpShort(uint16_t target);
    };
    Assembler rom{*this, kRomSegment, 0x0100};
    Assembler dosCode{*this, kDosSegment, 0x0200};
    void SetVector(uint8_t n, uint16_t seg, uint16_t off) { Ww(n * 4, off); Ww(n * 4 + 2, seg); }
    uint16_t VectorSeg(uint8_t n) const { return Rw(n * 4 + 2); }
    uint16_t VectorOff(uint8_t n) const { return Rw(n * 4); }
    void DeliverInterrupt(uint8_t n, uint16_t returnIp);
    void OnInterrupt(uint32_t intno);
    void Fault(const std::string& what);     // stops the run; Run throws
    void FaultHere(const std::string& what); // adds the caller's CS:IP from the INT frame
    std::string CallerAt() const;            // "CS:IP" of the INT frame's return address
    std::string fault;

    // --- the run loop ---
    uint64_t executed = 0;      // instructions run
    uint64_t skipped = 0;       // instructions' worth of time skipped while idle
    uint64_t Time() const { return executed + skipped; }
    uint64_t stopAt = ~0ull;    // the block hook stops when executed reaches this
    IdleKind idle = IdleKind::None;
    bool stopRequested = false;
    enum class Ended { No, Exit, Resident } ended = Ended::No;
    RunResult Run(Until until);
    void RequestStop();
    // From I/O hooks, where a stop would leave the CPU state behind: the block hook stops instead.
    void StopAtNextBlock() { stopAt = executed; }
    enum class Shadow { None, Hold, AfterHalt };
    Shadow InShadow() const;    // the one-instruction interrupt shadow after STI / MOV SS
    bool pollInterruptFlag = false;
    void OnBlock(uint64_t address, uint32_t size);
    uint32_t InstructionsInBlock(uint64_t address, uint32_t size);
    struct BlockCount { uint32_t address = ~0u; uint32_t size = 0; uint32_t count = 0; };
    std::vector<BlockCount> blockCache;
    struct RangeCounter { uint32_t begin, end; uint64_t count = 0; };
    std::vector<std::unique_ptr<RangeCounter>> rangeCounters;
    int RangeCounterAdd(uint32_t begin, uint32_t end);
    uc_hook writeGuardHook = 0;
    void OnGuardedWrite(uint64_t address, int size);
    void SetAllowedWrites(const std::vector<AddressRange>& ranges);
    uc_hook videoGuardHook = 0;
    VideoWriteGuard videoGuard;
    void SetVideoGuard(const VideoWriteGuard& guard);
    void OnVideoWrite(uint64_t address, int size);
    std::string HookCsIp() const;  // CS:IP of the instruction a memory hook runs for
    std::vector<AddressRange> VisibleVideo() const;  // display memory offsets the screen shows
    void OnProtectedWrite(uint64_t address, int size);

    // --- CGA snow: 80-column text writes the CRT controller fetches at the same time ---
    uint64_t blockStartTime = 0;     // the instruction clock at the start of the running block
    uint32_t blockStartAddress = 0;
    uint64_t PreciseTime() const;    // at the current instruction (exact in memory hooks)
    CgaSnow snow;
    void WatchCgaSnow();
    void NoteStatusRead(uint8_t value);
    void OnTextMemoryWrite(uint64_t address, int size);

    // --- ports ---
    uint32_t PortIn(uint16_t port, int size);
    void PortOut(uint16_t port, int size, uint32_t value);

    // --- keyboard controller and BIOS keyboard ---
    KeyboardController keyboard;
    void FeedKeyboard();           // next scan code into the controller when it is free
    void Int09();
    void Int16();
    void TranslateScan(uint8_t scan, bool extended);
    void DropExtendedOnlyKeys();   // for INT 16h 00h and 01h

    // --- video ---
    void InitVideo();
    uint8_t scanLinesChoice = 3;  // INT 10h 12h/30h choice for the next mode set; 3: none
    void Int10();
    bool SetMode(uint8_t mode, bool clear);  // false: the adapter's BIOS lacks the mode
    void ApplyMode(ModeInfo info, bool clear);
    void SelectPage(uint8_t page);
    void CharacterGenerator();               // INT 10h AH=11h
    void ColourSelect();                     // INT 10h AH=0Bh
    void PaletteService();                   // INT 10h AH=10h
    void WriteAttribute(uint8_t index, uint8_t value);
    uint8_t ReadAttribute(uint8_t index);
    uint16_t textScanLines = 400;            // scan lines the text mode shows (for font loads)
    // In graphics modes the character is drawn in the attribute (useAttr) or graphicsColour.
    void TeletypeOut(uint8_t ch, uint8_t page, uint8_t attr, bool useAttr, uint8_t graphicsColour = 7);
    bool GraphicsModeSet() const;
    int CellHeight() const;
    void DrawCharacter(uint8_t page, int row, int column, uint8_t ch, uint8_t colour);
    uint8_t ReadCharacter(uint8_t page, int row, int column) const;
    void ScrollPixels(bool up, int lines, int top, int left, int bottom, int right, uint8_t colour, uint8_t page);
    void ScrollWindow(bool up, int lines, int top, int left, int bottom, int right, uint8_t attr, uint8_t page);
    uint16_t TextSegment() const;
    uint16_t PageOffset(uint8_t page) const;
    int Rows() const;
    int Columns() const;

    // --- other BIOS services ---
    void InitBios();
    // Installs a default handler: the vector points at a ROM stub whose trap runs the
    // service, then returns as the real one does.
    // Iret: DOS and hardware services. Retf2: BIOS services, results in the
    // flags. Retf: absolute disk read and write, which leave the caller's
    // flags word on the stack.
    enum class StubReturn { Iret, Retf2, Retf };
    uint16_t InstallHandler(uint8_t vector, Service service, StubReturn how, bool enableInterrupts = false);
    // Slow BIOS services: each call stays `ticks` ticks in a wait loop of its stub.
    struct SlowBios {
        uint32_t ticks = 0;
        int calls = -1;                 // calls still slow; -1: all
        std::vector<uint64_t> until;    // the tick each waiting call ends at, innermost last
        uint16_t returnAt = 0, waitAt = 0;
    };
    std::map<uint8_t, SlowBios> slowBios;  // vectors 10h, 13h, 14h, 17h
    void StartSlowBios(uint8_t vector);
    std::array<uint64_t, 256> handlerCalls{};
    std::array<uint64_t, 256> intInstructions{};
    Until::Kind untilKind = Until::Kind::Exit;
    bool emptyPoll = false;  // the guest polled for a key and found none
    void NoteEmptyPoll();
    void Int08();
    void Int11();
    void Int12();
    void Int13();
    void Int14();
    void Int15();
    void Int17();
    void Int1A();
    Printer printer;

    // --- mouse ---
    void InitMouse();
    void Int33();
    MouseDriver mouse;
    void DrawPointer();
    void ErasePointer();
    void MovePointer(int x, int y);

    // --- DOS ---
    DosState dos;
    void InitDos();
    void Int20();
    void Int21();
    void Int25(bool write);
    void DosDefaultInt24();
    void DosDefaultInt23();
    DosStack StackFor(uint8_t function) const;
    bool BeginDosCall(uint8_t vector = 0x21);  // false: the call would re-enter DOS (the run fails)
    void InstallAbsoluteDisk(uint8_t vector);
    void EndDosCall();
    bool ReachDisk(bool write);     // true: the call goes to the disk first and resumes
    void BuildPsp(uint16_t psp, uint16_t parent, uint16_t env, uint16_t top, const std::string& tail);
    void DosConsoleFunction(uint8_t function);
    bool LineEdit(size_t max, std::string& line);  // true when Enter completed the line
    bool CtrlCWaiting();            // BREAK=ON: a Ctrl-C at the buffer's head starts INT 23h
    void CriticalAnswered();
    void SlowDisk();
    ProgramInfo LoadProgram(const std::string& path, const std::string& tail);
    void Terminate(uint8_t code, uint8_t type, std::optional<uint16_t> keepParagraphs);
    void ShellPrompt();
    // Memory arena
    uint16_t Allocate(uint16_t paragraphs, uint16_t owner, uint16_t& largest, uint16_t from = 0);
    bool FreeBlock(uint16_t segment);
    int Resize(uint16_t segment, uint16_t paragraphs, uint16_t& largest);
    void FreeOwnedBy(uint16_t psp);
    bool ArenaValid() const;
    // Files
    int NewHandle(int sftIndex);      // in the current PSP's table; -1 when full
    int SftOf(uint16_t handle) const; // -1 when not open
    // Starts INT 24h when the path or drive is marked failing; true: the call is parked.
    bool RaiseCritical(const std::string& path, bool write, std::function<void()> ignore,
                       std::function<void()> fail, bool dataAccess);
    void StartCritical(uint16_t ax, uint8_t errorCode, uint16_t header, std::function<void()> ignore,
                       std::function<void()> fail);
    void DosOutput(uint8_t ch);
    bool ConsoleKey(uint8_t& ch);     // next console character, false when none
    void WaitForConsole();            // park the DOS call in the wait loop
    void DosReturn(bool carry, std::optional<uint16_t> axValue = std::nullopt);
    std::string ReadAsciiz(uint16_t seg, uint16_t off, size_t max = 128) const;
    void DosFileFunction(uint8_t function);
    void DosFind(bool first);
    std::optional<std::string> DosPath(const std::string& name) const;
};

}  // namespace testpc
