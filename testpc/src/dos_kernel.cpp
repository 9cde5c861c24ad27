// DOS: the kernel's data and entry code in low memory, the INT 21h dispatcher,
// processes (load, PSP, environment, end, keep resident) and the memory arena.
#include <cstring>

#include "dos.h"
#include "hex.h"
#include "impl.h"

namespace testpc {
namespace {

constexpr uint16_t kListOfLists = 0x0026;   // ES:BX of function 52h; first MCB just below
constexpr uint16_t kFirstMcb = 0x0100;
constexpr uint16_t kShellParagraphs = 0x30;
constexpr uint16_t kShellEnvParagraphs = 0x10;
constexpr uint16_t kArenaEnd = 0xA000;      // 640 KiB
constexpr uint16_t kUmbMcb = 0xD000;        // upper memory: D000h-EFFFh
constexpr uint16_t kUmbEnd = 0xF000;
constexpr uint16_t kSystemOwner = 0x0008;
constexpr uint16_t kFlagCarry = 0x0001;

}  // namespace

void Machine::Impl::InitDos() {
    const bool dos2 = cfg.dosMajor == 2;
    dos.indosOffset = 0x0101;
    dos.critOffset = dos2 ? 0x0102 : 0x0100;
    Ww(Lin(kDosSegment, kListOfLists - 2), kFirstMcb);
    Wb(Lin(kDosSegment, kDeviceHeader + 4), 0x00);  // attribute: block device
    // PRN's device header: attribute 8000h (character device), name "PRN     ".
    Ww(Lin(kDosSegment, kPrnHeader), 0xFFFF);
    Ww(Lin(kDosSegment, kPrnHeader + 2), 0xFFFF);
    Ww(Lin(kDosSegment, kPrnHeader + 4), 0x8000);
    for (uint16_t i = 0; i < 8; ++i) Wb(Lin(kDosSegment, uint16_t(kPrnHeader + 10 + i)), uint8_t("PRN     "[i]));

    // Entry: interrupts on, InDOS raised around the service. A call that
    // waits (for a key, the disk, an INT 24h answer) leaves the trap with
    // CS:IP elsewhere and comes back through the resume trap; every call
    // ends at the end trap.
    Assembler& a = dosCode;
    dos.entry = a.Here();
    a.Byte(0xFB);
    a.Bytes({0x2E, 0xFE, 0x06});  // inc byte cs:[indos]
    a.Word(dos.indosOffset);
    a.Trap([this] {
        ++handlerCalls[0x21];
        if (BeginDosCall()) Int21();
    });
    dos.afterTrap = a.Trap([this] { EndDosCall(); });
    a.Bytes({0x2E, 0xFE, 0x0E});  // dec byte cs:[indos]
    a.Word(dos.indosOffset);
    a.Byte(0xCF);
    SetVector(0x21, kDosSegment, dos.entry);
    dos.resume = a.Trap([this] { Int21(); });
    dos.resumeNext = a.Here();
    a.JumpShort(dos.afterTrap);

    // Console wait of 01h-0Ch: the key status through INT 16h; with no key
    // the idle interrupt (unless a critical error is being handled), then the
    // machine idles until an interrupt. Handle reads of CON wait the same way
    // without the idle interrupt: DOS issues it only for 01h-0Ch.
    dos.waitLoop = a.Here();
    a.Bytes({0x50, 0xB4, 0x01, 0xCD, 0x16, 0x58});  // push ax; mov ah,1; int 16h; pop ax
    const uint16_t waitJump = a.Here();
    a.Bytes({0x75, 0x00});                          // jnz fetch
    if (!dos2 || cfg.dos2CriticalPattern) {
        a.Bytes({0x2E, 0x80, 0x3E});  // cmp byte cs:[crit],0
        a.Word(dos.critOffset);
        a.Bytes({0x00, 0x75, 0x02, 0xCD, 0x28});  // jnz +2; int 28h
    } else {
        a.Bytes({0x2E, 0xF6, 0x06});  // test byte cs:[crit],FFh
        a.Word(dos.critOffset);
        a.Bytes({0xFF, 0x75, 0x02, 0xCD, 0x28});
    }
    const uint16_t idleWait = a.Here();
    a.Byte(0xFB);
    a.Trap([this] {
        idle = IdleKind::DosConsole;
        RequestStop();
        W(UC_X86_REG_EIP, dos.consoleLoop);
    });
    dos.pollLoop = a.Here();
    a.Bytes({0x50, 0xB4, 0x01, 0xCD, 0x16, 0x58});
    const uint16_t pollJump = a.Here();
    a.Bytes({0x75, 0x00});
    a.JumpShort(idleWait);
    // fetch: the key through INT 16h, kept for the console function, which goes on.
    dos.fetchKey = a.Here();
    Wb(Lin(kDosSegment, uint16_t(waitJump + 1)), uint8_t(dos.fetchKey - (waitJump + 2)));
    Wb(Lin(kDosSegment, uint16_t(pollJump + 1)), uint8_t(dos.fetchKey - (pollJump + 2)));
    a.Bytes({0x50, 0xB4, 0x00, 0xCD, 0x16});  // push ax; mov ah,0; int 16h
    a.Trap([this] {
        dos.keyLatch = ax();
        dos.keyLatched = true;
        dos.calls.back().waitingForKey = false;
    });
    a.Byte(0x58);
    a.JumpShort(dos.resume);

    // Key status for 06h and 0Bh through INT 16h; with no key DOS issues
    // the idle interrupt before it answers.
    dos.statusCall = a.Here();
    a.Bytes({0x50, 0xB4, 0x01, 0xCD, 0x16});  // push ax; mov ah,1; int 16h
    a.Trap([this] {
        DosCall& call = dos.calls.back();
        call.keyStatusKnown = true;
        call.keyReady = !(Flags() & 0x0040);
        SetAX(Pop());
        bool idleAllowed = !call.keyReady && Rb(Lin(kDosSegment, dos.critOffset)) == 0;
        W(UC_X86_REG_EIP, idleAllowed ? dos.idleCall : dos.resume);
    });
    dos.idleCall = a.Here();
    a.Bytes({0xCD, 0x28});
    a.JumpShort(dos.resume);

    // The disk: one sector through the INT 13h vector, registers kept.
    dos.diskCall = a.Here();
    a.Bytes({0x50, 0x53, 0x51, 0x52, 0x06});  // push ax, bx, cx, dx, es
    a.Trap([this] {
        SetAX(dos.calls.back().diskWrite ? 0x0301 : 0x0201);  // one sector
        SetBX(kSectorBuffer);
        SetCX(0x0001);                                        // cylinder 0, sector 1
        SetDX(0x0080);                                        // head 0, first hard disk
        SetSeg(UC_X86_REG_ES, kDosSegment);
    });
    a.Bytes({0xCD, 0x13});
    a.Bytes({0x07, 0x5A, 0x59, 0x5B, 0x58});  // pop es, dx, cx, bx, ax
    a.JumpShort(dos.resume);

    // A slow disk: stay in DOS for the configured ticks.
    dos.busyLoop = a.Here();
    a.Byte(0xFB);
    a.Trap([this] {
        if (timer.ticks >= dos.busyUntil) {
            W(UC_X86_REG_EIP, dos.afterTrap);
            return;
        }
        idle = IdleKind::Halt;
        RequestStop();
    });
    a.JumpShort(dos.busyLoop);

    // Critical error: INT 24h through the vector, then the answer.
    dos.critCall = a.Here();
    a.Bytes({0xCD, 0x24});
    a.Trap([this] { CriticalAnswered(); });

    // Ctrl+C seen by a console function: DOS is left for INT 23h, and the
    // function is called afresh when the handler returns.
    dos.breakCall = a.Here();
    a.Bytes({0xCD, 0x23});
    a.JumpShort(dos.entry);

    // The other DOS vectors.
    InstallHandler(0x20, [this] { Terminate(0, 0, std::nullopt); }, StubReturn::Iret);
    InstallHandler(0x27, [this] {
        // INT 27h: DX = bytes to keep from the PSP (CS).
        Terminate(0, 3, uint16_t((dx() + 15) / 16));
    }, StubReturn::Iret);
    InstallAbsoluteDisk(0x25);
    InstallAbsoluteDisk(0x26);
    if (dosCode.Here() > kSectorBuffer) throw std::logic_error("DOS code runs into the sector buffer");
    InstallHandler(0x24, [this] { DosDefaultInt24(); }, StubReturn::Iret);
    InstallHandler(0x23, [this] { DosDefaultInt23(); }, StubReturn::Iret);
    InstallHandler(0x22, [this] { FaultHere("INT 22h is an address, not a service"); }, StubReturn::Iret);
    InstallHandler(0x29, [this] { DosOutput(al()); }, StubReturn::Iret);
    InstallHandler(0x2F, [this] {
        if (ah() == 0x16 || ah() == 0x43 || ah() == 0x11 || ah() == 0xB7 || ah() == 0x10) return;  // not installed
        FaultHere("INT 2Fh function AX=" + std::to_string(ax()) + " is not implemented in the test PC");
    }, StubReturn::Iret);

    // Arena: the shell (COMMAND.COM's stand-in), its environment, then free memory.
    dos.firstMcb = kFirstMcb;
    auto mcb = [this](uint16_t seg, char type, uint16_t owner, uint16_t size, const char* name) {
        uint32_t m = Lin(seg, 0);
        Wb(m, uint8_t(type));
        Ww(m + 1, owner);
        Ww(m + 3, size);
        for (int i = 0; i < 8; ++i) Wb(m + 8 + uint32_t(i), 0);
        for (int i = 0; name[i] && i < 8; ++i) Wb(m + 8 + uint32_t(i), uint8_t(name[i]));
    };
    dos.shellPsp = uint16_t(kFirstMcb + 1);
    uint16_t shellEnv = uint16_t(dos.shellPsp + kShellParagraphs + 1);
    uint16_t freeMcb = uint16_t(shellEnv + kShellEnvParagraphs);
    mcb(kFirstMcb, 'M', dos.shellPsp, kShellParagraphs, "COMMAND");
    mcb(uint16_t(shellEnv - 1), 'M', dos.shellPsp, kShellEnvParagraphs, "");
    if (cfg.upperMemory) {
        // As DOS=UMB leaves it: the last conventional block, a system block
        // over video memory and ROM ('Z' while unlinked), the upper blocks.
        const uint16_t systemMcb = uint16_t(kArenaEnd - 1);
        mcb(freeMcb, 'M', 0, uint16_t(systemMcb - freeMcb - 1), "");
        mcb(systemMcb, 'Z', kSystemOwner, uint16_t(kUmbMcb - systemMcb - 1), "SC");
        mcb(kUmbMcb, 'Z', 0, uint16_t(kUmbEnd - kUmbMcb - 1), "");
        dos.umbMcb = kUmbMcb;
    } else {
        mcb(freeMcb, 'Z', 0, uint16_t(kArenaEnd - freeMcb - 1), "");
    }
    dos.breakFlag = cfg.breakOn;
    const char env[] = "COMSPEC=C:\\COMMAND.COM\0PATH=C:\\\0";
    for (size_t i = 0; i < sizeof env; ++i) Wb(Lin(shellEnv, uint16_t(i)), uint8_t(env[i]));
    BuildPsp(dos.shellPsp, dos.shellPsp, shellEnv, uint16_t(dos.shellPsp + kShellParagraphs), "");
    // The prompt: read keys through DOS for ever, as COMMAND.COM waits for a command.
    Assembler shell{*this, dos.shellPsp, 0x0100};
    dos.promptLoop = shell.Here();
    shell.Bytes({0xB4, 0x08, 0xCD, 0x21});
    shell.JumpShort(dos.promptLoop);
    Ww(Lin(dos.shellPsp, 0x0A), dos.promptLoop);
    Ww(Lin(dos.shellPsp, 0x0C), dos.shellPsp);
    dos.sft.push_back({"CON", 0, 2, 3, OpenFile::Device::Console});
    dos.sft.push_back({"AUX", 0, 2, 1, OpenFile::Device::Aux});
    dos.sft.push_back({"PRN", 0, 2, 1, OpenFile::Device::Printer});
    dos.currentPsp = dos.shellPsp;
    dos.dta = (uint32_t(dos.shellPsp) << 16) | 0x80;
    ShellPrompt();
}

void Machine::Impl::BuildPsp(uint16_t psp, uint16_t parent, uint16_t env, uint16_t top, const std::string& tail) {
    uint32_t p = Lin(psp, 0);
    for (uint32_t i = 0; i < 0x100; ++i) Wb(p + i, 0);
    Wb(p + 0, 0xCD);
    Wb(p + 1, 0x20);
    Ww(p + 2, top);
    Wb(p + 5, 0x9A);  // CP/M-style far call into DOS
    Ww(p + 6, 0x0000);
    Ww(p + 8, 0xF000);
    for (uint8_t v : {0x22, 0x23, 0x24}) {
        Ww(p + 0x0A + uint32_t(v - 0x22) * 4, VectorOff(v));
        Ww(p + 0x0C + uint32_t(v - 0x22) * 4, VectorSeg(v));
    }
    Ww(p + 0x16, parent);
    const uint8_t jft[20] = {0, 0, 0, 1, 2, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                             0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    for (uint32_t i = 0; i < 20; ++i) Wb(p + 0x18 + i, jft[i]);
    Ww(p + 0x2C, env);
    Ww(p + 0x32, 20);
    Ww(p + 0x34, 0x18);
    Ww(p + 0x36, psp);
    Wb(p + 0x50, 0xCD);
    Wb(p + 0x51, 0x21);
    Wb(p + 0x52, 0xCB);
    for (uint32_t f : {0x5Cu, 0x6Cu})
        for (uint32_t i = 1; i <= 11; ++i) Wb(p + f + i, ' ');
    size_t n = std::min<size_t>(tail.size(), 126);
    Wb(p + 0x80, uint8_t(n));
    for (size_t i = 0; i < n; ++i) Wb(p + 0x81 + uint32_t(i), uint8_t(tail[i]));
    Wb(p + 0x81 + uint32_t(n), 0x0D);
}

void Machine::Impl::ShellPrompt() {
    W(UC_X86_REG_EAX, 0);
    W(UC_X86_REG_EBX, 0);
    W(UC_X86_REG_ECX, 0);
    W(UC_X86_REG_EDX, 0);
    W(UC_X86_REG_ESI, 0);
    W(UC_X86_REG_EDI, 0);
    W(UC_X86_REG_EBP, 0);
    W(UC_X86_REG_DS, dos.shellPsp);
    W(UC_X86_REG_ES, dos.shellPsp);
    W(UC_X86_REG_SS, dos.shellPsp);
    W(UC_X86_REG_ESP, kShellParagraphs * 16 - 2);
    SetFlags(0x0202);
    Jump(dos.shellPsp, dos.promptLoop);
    dos.currentPsp = dos.shellPsp;
    dos.atPrompt = true;
}

// --- memory arena ---

bool Machine::Impl::ArenaValid() const {
    uint16_t seg = dos.firstMcb;
    for (int guard = 0; guard < 0x10000; ++guard) {
        uint8_t type = Rb(Lin(seg, 0));
        if (type != 'M' && type != 'Z') return false;
        if (type == 'Z') return true;
        seg = uint16_t(seg + Rw(Lin(seg, 3)) + 1);
    }
    return false;
}

namespace {
struct McbView {
    Machine::Impl* mp;
    uint16_t seg;
    McbView(Machine::Impl& machine, uint16_t segment) : mp(&machine), seg(segment) {}
    Machine::Impl& m() const { return *mp; }
    uint8_t Type() const { return m().Rb(Machine::Impl::Lin(seg, 0)); }
    uint16_t Owner() const { return m().Rw(Machine::Impl::Lin(seg, 1)); }
    uint16_t Size() const { return m().Rw(Machine::Impl::Lin(seg, 3)); }
    void SetType(uint8_t t) { m().Wb(Machine::Impl::Lin(seg, 0), t); }
    void SetOwner(uint16_t o) { m().Ww(Machine::Impl::Lin(seg, 1), o); }
    void SetSize(uint16_t s) { m().Ww(Machine::Impl::Lin(seg, 3), s); }
    uint16_t Next() const { return uint16_t(seg + Size() + 1); }
};

// Joins free blocks that follow the block at seg.
void MergeFree(Machine::Impl& m, uint16_t seg) {
    McbView b{m, seg};
    while (b.Type() == 'M') {
        McbView n{m, b.Next()};
        if (n.Owner() != 0 || (n.Type() != 'M' && n.Type() != 'Z')) break;
        b.SetSize(uint16_t(b.Size() + n.Size() + 1));
        b.SetType(n.Type());
    }
}

// Cuts the block at seg to size paragraphs; the rest becomes a free block.
void Split(Machine::Impl& m, uint16_t seg, uint16_t size) {
    McbView b{m, seg};
    if (b.Size() <= size) return;
    uint16_t restSeg = uint16_t(seg + size + 1);
    McbView rest{m, restSeg};
    rest.SetType(b.Type());
    rest.SetOwner(0);
    rest.SetSize(uint16_t(b.Size() - size - 1));
    for (uint32_t i = 8; i < 16; ++i) m.Wb(Machine::Impl::Lin(restSeg, 0) + i, 0);
    b.SetType('M');
    b.SetSize(size);
    MergeFree(m, restSeg);
}
}  // namespace

uint16_t Machine::Impl::Allocate(uint16_t paragraphs, uint16_t owner, uint16_t& largest, uint16_t from) {
    largest = 0;
    uint16_t seg = from ? from : dos.firstMcb;
    for (int guard = 0; guard < 0x10000; ++guard) {
        McbView b{*this, seg};
        if (b.Type() != 'M' && b.Type() != 'Z') return 0;  // a trashed arena gives nothing
        if (b.Owner() == 0) {
            MergeFree(*this, seg);
            if (b.Size() >= paragraphs) {
                Split(*this, seg, paragraphs);
                b.SetOwner(owner);
                return uint16_t(seg + 1);
            }
            largest = std::max(largest, b.Size());
        }
        if (b.Type() == 'Z') return 0;
        seg = b.Next();
    }
    return 0;
}

bool Machine::Impl::FreeBlock(uint16_t segment) {
    McbView b{*this, uint16_t(segment - 1)};
    if (b.Type() != 'M' && b.Type() != 'Z') return false;
    b.SetOwner(0);
    return true;
}

int Machine::Impl::Resize(uint16_t segment, uint16_t paragraphs, uint16_t& largest) {
    uint16_t seg = uint16_t(segment - 1);
    McbView b{*this, seg};
    if (b.Type() != 'M' && b.Type() != 'Z') return 9;
    if (paragraphs <= b.Size()) {
        Split(*this, seg, paragraphs);
        return 0;
    }
    // Growing: take the free blocks that follow.
    uint16_t available = b.Size();
    McbView n{*this, b.Next()};
    while (b.Type() == 'M' && n.Owner() == 0 && (n.Type() == 'M' || n.Type() == 'Z')) {
        available = uint16_t(available + n.Size() + 1);
        if (n.Type() == 'Z') break;
        n = McbView{*this, n.Next()};
    }
    if (available < paragraphs) {
        largest = available;
        return 8;
    }
    MergeFree(*this, seg);
    Split(*this, seg, paragraphs);
    return 0;
}

void Machine::Impl::FreeOwnedBy(uint16_t psp) {
    for (uint16_t seg : {dos.firstMcb, dos.umbMcb}) {
        for (int guard = 0; seg && guard < 0x10000; ++guard) {
            McbView b{*this, seg};
            if (b.Type() != 'M' && b.Type() != 'Z') break;
            if (b.Owner() == psp) b.SetOwner(0);
            if (b.Type() == 'Z') break;
            seg = b.Next();
        }
    }
}

// --- processes ---

ProgramInfo Machine::Impl::LoadProgram(const std::string& path, const std::string& tail) {
    auto canonical = FileSystem::Canonical(path, dos.currentDir);
    FileEntry* file = canonical ? fs.Find(*canonical) : nullptr;
    if (!file) throw std::runtime_error("no such program on drive C: " + path);
    const std::vector<uint8_t> data = file->data;
    const bool exe = data.size() >= 0x1C && ((data[0] == 'M' && data[1] == 'Z') || (data[0] == 'Z' && data[1] == 'M'));
    auto word = [&](size_t at) { return uint16_t(data[at] | (data[at + 1] << 8)); };
    if (!ArenaValid()) throw std::runtime_error("DOS memory arena is corrupt; cannot load " + path);

    // Environment: the shell's variables, then (DOS 3 and later) the program's path.
    std::string fullPath = "C:" + *canonical;
    std::vector<uint8_t> env;
    const char vars[] = "COMSPEC=C:\\COMMAND.COM\0PATH=C:\\\0";
    env.assign(vars, vars + sizeof vars - 1);
    env.push_back(0);
    if (cfg.dosMajor >= 3) {
        env.push_back(1);
        env.push_back(0);
        env.insert(env.end(), fullPath.begin(), fullPath.end());
        env.push_back(0);
    }
    uint16_t largest;
    const uint16_t from = dos.loadHigh ? dos.umbMcb : 0;  // LOADHIGH: both blocks in upper memory
    uint16_t envSeg = Allocate(uint16_t((env.size() + 15) / 16), 0xFFFF, largest, from);
    if (!envSeg) throw std::runtime_error("no memory for the environment of " + path);
    for (size_t i = 0; i < env.size(); ++i) Wb(Lin(envSeg, uint16_t(i)), env[i]);

    // The program's block: what the header asks for, at most the largest free block.
    uint32_t imageSize = uint32_t(data.size());
    uint32_t headerSize = 0;
    uint32_t wanted = 0xFFFF, needed = 0;
    if (exe) {
        uint32_t pages = word(4), lastPage = word(2);
        imageSize = pages * 512 - (lastPage ? 512 - lastPage : 0);
        headerSize = uint32_t(word(8)) * 16;
        if (imageSize < headerSize || imageSize > data.size() + 512)
            throw std::runtime_error("bad EXE header in " + path);
        imageSize = std::min<uint32_t>(imageSize, uint32_t(data.size())) - headerSize;
        uint32_t imagePars = (imageSize + 15) / 16;
        needed = 0x10 + imagePars + word(0x0A);
        wanted = std::min<uint32_t>(0xFFFF, 0x10 + imagePars + word(0x0C));
        if (needed < 0x10 + imagePars) needed = 0x10 + imagePars;
    } else {
        needed = 0x10 + (imageSize + 15) / 16 + 0x10;
        if (imageSize > 0xFF00 - 2) throw std::runtime_error("COM file too large: " + path);
    }
    Allocate(0xFFFF, 0, largest, from);  // only to learn the largest block
    if (largest < needed) {
        FreeBlock(envSeg);
        throw std::runtime_error("not enough memory to load " + path);
    }
    uint16_t paragraphs = uint16_t(std::min<uint32_t>(largest, std::max(wanted, needed)));
    uint16_t psp = Allocate(paragraphs, 0, largest, from);
    Ww(Lin(uint16_t(psp - 1), 1), psp);
    Ww(Lin(uint16_t(envSeg - 1), 1), psp);
    // Block name (DOS 4 and later show it): the file name without extension.
    std::string base = canonical->substr(canonical->rfind('\\') + 1);
    base = base.substr(0, base.find('.'));
    for (uint32_t i = 0; i < 8; ++i) Wb(Lin(uint16_t(psp - 1), 8) + i, i < base.size() ? uint8_t(base[i]) : 0);

    BuildPsp(psp, dos.shellPsp, envSeg, uint16_t(psp + paragraphs), tail);  // started from the prompt
    Ww(Lin(psp, 0x0A), dos.promptLoop);
    Ww(Lin(psp, 0x0C), dos.shellPsp);

    const uint16_t loadSeg = uint16_t(psp + 0x10);
    CpuRegisters r{};
    if (exe) {
        for (uint32_t i = 0; i < imageSize; ++i) Wb(Lin(loadSeg, 0) + i, data[headerSize + i]);
        uint16_t relocs = word(6), table = word(0x18);
        for (uint32_t i = 0; i < relocs; ++i) {
            size_t at = table + i * 4;
            if (at + 4 > data.size()) throw std::runtime_error("bad relocation table in " + path);
            uint32_t fix = Lin(uint16_t(loadSeg + word(at + 2)), word(at));
            Ww(fix, uint16_t(Rw(fix) + loadSeg));
        }
        r.cs = uint16_t(loadSeg + word(0x16));
        r.ip = word(0x14);
        r.ss = uint16_t(loadSeg + word(0x0E));
        r.esp = word(0x10);
    } else {
        for (uint32_t i = 0; i < imageSize; ++i) Wb(Lin(psp, 0x100) + i, data[i]);
        r.cs = r.ss = psp;
        r.ip = 0x100;
        uint32_t top = std::min<uint32_t>(uint32_t(paragraphs) * 16, 0x10000);
        r.esp = top - 2;
        Ww(Lin(psp, uint16_t(top - 2)), 0);  // a final RET reaches INT 20h at PSP:0
    }
    r.ds = r.es = psp;
    r.flags = 0x0202;
    DropCode(Lin(psp, 0), Lin(psp, 0) + uint32_t(paragraphs) * 16);
    Restore(r);
    dos.currentPsp = psp;
    dos.dta = (uint32_t(psp) << 16) | 0x80;
    idle = IdleKind::None;
    ended = Ended::No;
    dos.atPrompt = false;
    dos.keyLatched = false;
    dos.pendingExtended = 0;
    dos.lineInput.clear();
    dos.calls.clear();
    Wb(Lin(kDosSegment, dos.indosOffset), 0);
    Wb(Lin(kDosSegment, dos.critOffset), 0);
    dos.program = {psp, loadSeg, paragraphs, Lin(loadSeg, 0), Lin(psp, 0) + uint32_t(paragraphs) * 16};
    return dos.program;
}

void Machine::Impl::Terminate(uint8_t code, uint8_t type, std::optional<uint16_t> keepParagraphs) {
    uint16_t psp = dos.currentPsp;
    if (psp == dos.shellPsp) {
        FaultHere("the shell itself tried to end");
        return;
    }
    if (keepParagraphs) {
        uint16_t largest;
        uint16_t keep = std::max<uint16_t>(*keepParagraphs, 6);
        Resize(psp, keep, largest);
        ended = Ended::Resident;
    } else {
        // Handles of the ending program are closed; its memory is given back.
        for (uint32_t i = 0; i < 20; ++i) {
            uint8_t s = Rb(Lin(psp, 0x18) + i);
            if (s != 0xFF && s < dos.sft.size() && --dos.sft[s].refs <= 0 && s > 2) dos.sft[s] = OpenFile{};
            Wb(Lin(psp, 0x18) + i, 0xFF);
        }
        FreeOwnedBy(psp);
        ended = Ended::Exit;
    }
    for (uint8_t v : {0x22, 0x23, 0x24})
        SetVector(v, Rw(Lin(psp, uint16_t(0x0C + (v - 0x22) * 4))), Rw(Lin(psp, uint16_t(0x0A + (v - 0x22) * 4))));
    dos.returnCode = code;
    dos.exitType = type;
    dos.calls.clear();
    Wb(Lin(kDosSegment, dos.indosOffset), 0);
    Wb(Lin(kDosSegment, dos.critOffset), 0);
    dos.pendingCritical = {};
    dos.prnWritten = 0;
    ShellPrompt();
    RequestStop();
}

void Machine::Impl::DosDefaultInt23() { Terminate(0, 1, std::nullopt); }

namespace {
// What COMMAND.COM says for each critical-error code (DI).
constexpr const char* kCriticalErrorTexts[] = {
    "Write protect error", "Invalid unit", "Not ready", "Bad command", "Data error",
    "Bad call format", "Seek error", "Non-DOS disk", "Sector not found", "Printer out of paper error",
    "Write fault error", "Read fault error", "General failure",
};
}  // namespace

// The shell's handler: the message and the question on the console, as
// COMMAND.COM writes them; nobody types an answer, so it takes fail where
// the call allows it, else abort.
void Machine::Impl::DosDefaultInt24() {
    ++dos.prompts;
    const uint8_t flags = ah(), code = uint8_t(di());
    const bool characterDevice = (flags & 0x80) && (Rw(Lin(bp(), uint16_t(si() + 4))) & 0x8000);
    std::string where;
    if (characterDevice) {
        where = "device ";
        for (uint16_t i = 0; i < 8; ++i) where += char(Rb(Lin(bp(), uint16_t(si() + 10 + i))));
        while (where.back() == ' ') where.pop_back();
    } else {
        where = std::string("drive ") + char('A' + al());
    }
    std::string text = std::string("\r\n") +
                       (code < std::size(kCriticalErrorTexts) ? kCriticalErrorTexts[code] : "General failure") +
                       ((flags & 0x01) ? " writing " : " reading ") + where + "\r\nAbort";
    if (flags & 0x10) text += ", Retry";
    if (flags & 0x20) text += ", Ignore";
    if (flags & 0x08) text += ", Fail";
    const bool fail = flags & 0x08;
    text += std::string("?") + (fail ? "F" : "A") + "\r\n";
    for (char ch : text) DosOutput(uint8_t(ch));
    SetAL(fail ? 3 : 2);
}

// INT 25h and 26h: DOS's disk stack and InDOS, the sectors through INT 13h,
// then a far return that leaves the caller's flags word on the stack. A slow
// disk (dosCallTicks) keeps the call in DOS as long as a file call.
void Machine::Impl::InstallAbsoluteDisk(uint8_t vector) {
    const bool write = vector == 0x26;
    Assembler& a = dosCode;
    const uint16_t entry = a.Here();
    a.Bytes({0x2E, 0xFE, 0x06});  // inc byte cs:[indos]
    a.Word(dos.indosOffset);
    a.Trap([this, vector] {
        ++handlerCalls[vector];
        BeginDosCall(vector);
    });
    a.Bytes({0x50, 0x53, 0x51, 0x52, 0x06});  // push ax, bx, cx, dx, es
    a.Trap([this, write] {
        SetAX(uint16_t((write ? 0x0300 : 0x0200) | (cx() > 0xFF ? 0xFF : cx())));
        SetBX(kSectorBuffer);
        SetCX(0x0001);
        SetDX(0x0080);
        SetSeg(UC_X86_REG_ES, kDosSegment);
    });
    a.Bytes({0xCD, 0x13});
    a.Bytes({0x07, 0x5A, 0x59, 0x5B, 0x58});  // pop es, dx, cx, bx, ax
    const uint16_t work = a.Here();
    const uint16_t busy = uint16_t(work + 2 + 2);  // after this trap and the jump over the wait
    a.Trap([this, write, busy] {
        Int25(write);
        if (cfg.dosCallTicks == 0) return;
        dos.busyUntil = timer.ticks + cfg.dosCallTicks;
        W(UC_X86_REG_EIP, busy);
    });
    const uint16_t end = uint16_t(busy + 1 + 2 + 2);  // after the wait's sti, trap and jump
    a.Bytes({0xEB, uint8_t(end - busy)});
    if (a.Here() != busy) throw std::logic_error("absolute disk stub");
    a.Byte(0xFB);
    a.Trap([this, end] {
        if (timer.ticks >= dos.busyUntil) {
            W(UC_X86_REG_EIP, end);
            return;
        }
        idle = IdleKind::Halt;
        RequestStop();
    });
    a.JumpShort(busy);
    if (a.Here() != end) throw std::logic_error("absolute disk stub");
    a.Trap([this] { EndDosCall(); });
    a.Bytes({0x2E, 0xFE, 0x0E});  // dec byte cs:[indos] (the carry stays)
    a.Word(dos.indosOffset);
    a.Byte(0xCB);
    SetVector(vector, kDosSegment, entry);
}

void Machine::Impl::Int25(bool write) {
    // No sectors behind drive C:: reads give zeros, writes are accepted.
    if (!write) {
        uint32_t to = Lin(ds(), bx());
        for (uint32_t i = 0; i < uint32_t(cx()) * 512; ++i) Wb(to + i, 0);
        DropCode(to, to + uint32_t(cx()) * 512);
    }
    SetFlag(kFlagCarry, false);
    SetAX(0);
}

DosStack Machine::Impl::StackFor(uint8_t function) const {
    const bool dos3 = cfg.dosMajor >= 3;
    const bool errorMode = Rb(Lin(kDosSegment, dos.critOffset)) != 0;
    // DOS 3 runs these on the caller's stack; 59h always on the critical-error stack.
    if (dos3 && (function == 0x30 || function == 0x33 || function == 0x50 || function == 0x51 || function == 0x62))
        return DosStack::None;
    if (dos3 && function == 0x59) return DosStack::Aux;
    // DOS 2 runs 50h and 51h on the character I/O stack, as it runs 01h-0Ch;
    // during a critical error these use the critical-error stack instead.
    const bool characterIo = (function >= 0x01 && function <= 0x0C) || (!dos3 && (function == 0x50 || function == 0x51));
    if (characterIo) return errorMode ? DosStack::Aux : DosStack::Io;
    return DosStack::Disk;
}

bool Machine::Impl::BeginDosCall(uint8_t vector) {
    DosCall call;
    call.vector = vector;
    call.function = vector == 0x21 ? ah() : 0;
    call.stack = vector == 0x21 ? StackFor(call.function) : DosStack::Disk;
    const uint32_t frame = Lin(ss(), sp());
    call.callerCs = Rw(frame + 2);
    call.callerIp = uint16_t(Rw(frame) - 2);
    call.entry = Snapshot();
    auto name = [](const DosCall& c) {
        return c.vector == 0x21 ? "function " + Hex2(c.function) : "INT " + Hex2(c.vector);
    };
    for (const DosCall& busy : dos.calls) {
        if (call.stack == DosStack::None || busy.stack != call.stack) continue;
        const DosCall outer = busy;
        dos.calls.push_back(call);
        Fault(std::string("DOS re-entered: ") + (call.vector == 0x21 ? "INT 21h " : "") + name(call) +
              " called from " + SegOff(call.callerCs, call.callerIp) + " while " + name(outer) + " (called from " +
              SegOff(outer.callerCs, outer.callerIp) + ") is still in progress on the same DOS stack");
        return false;
    }
    dos.calls.push_back(call);
    return true;
}

void Machine::Impl::EndDosCall() {
    if (!dos.calls.empty()) dos.calls.pop_back();
}

bool Machine::Impl::ReachDisk(bool write) {
    DosCall& call = dos.calls.back();
    if (call.diskDone) return false;
    call.diskDone = true;
    call.diskWrite = write;
    W(UC_X86_REG_EIP, dos.diskCall);
    return true;
}

void Machine::Impl::DosReturn(bool carry, std::optional<uint16_t> axValue) {
    SetFrameCarry(carry);
    if (axValue) SetAX(*axValue);
    if (carry && axValue) dos.lastError = *axValue;
}

std::string Machine::Impl::ReadAsciiz(uint16_t seg, uint16_t off, size_t max) const {
    std::string s;
    for (size_t i = 0; i < max; ++i) {
        uint8_t c = Rb(Lin(seg, uint16_t(off + i)));
        if (!c) break;
        s += char(c);
    }
    return s;
}

void Machine::Impl::Int21() {
    const uint8_t function = ah();
    const bool breakChecked = function > 0x0C && function != 0x33 && function != 0x50 && function != 0x51 &&
                              function != 0x62;
    if (dos.breakFlag && breakChecked && CtrlCWaiting()) return;
    switch (function) {
        case 0x00: Terminate(0, 0, std::nullopt); return;
        case 0x4C: Terminate(al(), 0, std::nullopt); return;
        case 0x31: Terminate(al(), 3, dx()); return;
        case 0x01: case 0x02: case 0x06: case 0x07: case 0x08: case 0x09: case 0x0A: case 0x0B: case 0x0C:
            DosConsoleFunction(function);
            return;
        case 0x0D: return;  // disk reset
        case 0x0E: SetAL(3); return;  // select drive: drives A: to C:
        case 0x19: SetAL(2); return;  // current drive C:
        case 0x1A: dos.dta = (uint32_t(ds()) << 16) | dx(); return;
        case 0x2F:
            SetSeg(UC_X86_REG_ES, uint16_t(dos.dta >> 16));
            SetBX(uint16_t(dos.dta));
            return;
        case 0x25: SetVector(al(), ds(), dx()); return;
        case 0x35:
            SetSeg(UC_X86_REG_ES, VectorSeg(al()));
            SetBX(VectorOff(al()));
            return;
        case 0x2A: SetCX(2025); SetDX(0x0101); SetAL(3); return;  // Wednesday, 1 Jan 2025
        case 0x2C: {
            uint32_t t = bda.Ticks();
            uint32_t hundredths = uint32_t(uint64_t(t) * 1000000 / 182065);  // 18.2065 ticks a second
            SetCH(uint8_t(hundredths / 360000 % 24));
            SetCL(uint8_t(hundredths / 6000 % 60));
            SetDH(uint8_t(hundredths / 100 % 60));
            SetDL(uint8_t(hundredths % 100));
            return;
        }
        case 0x2B: case 0x2D: SetAL(0); return;  // set date / time: accepted
        case 0x30:
            SetAL(cfg.dosMajor);
            SetAH(cfg.dosMinor);
            SetBX(0xFF00);
            SetCX(0);
            return;
        case 0x33:
            if (al() == 0) SetDL(dos.breakFlag ? 1 : 0);
            else if (al() == 1) dos.breakFlag = dl() != 0;
            else if (al() == 5) SetDL(3);
            else if (al() == 6) { SetBX(uint16_t(cfg.dosMinor << 8 | cfg.dosMajor)); SetDX(0); }
            else SetAL(0xFF);
            return;
        case 0x34:
            SetSeg(UC_X86_REG_ES, kDosSegment);
            SetBX(dos.indosOffset);
            return;
        case 0x36:  // free space: 2 sectors a cluster, 512 bytes a sector
            SetAX(2);
            SetBX(0x4000);
            SetCX(512);
            SetDX(0x7FF0);
            return;
        case 0x37:
            if (al() == 0) SetDL('/');
            return;
        case 0x48: {
            uint16_t largest;
            uint16_t seg = ArenaValid() ? Allocate(bx(), dos.currentPsp, largest) : 0;
            if (!ArenaValid()) { DosReturn(true, 7); return; }
            if (!seg) {
                SetBX(largest);
                DosReturn(true, 8);
            } else {
                DosReturn(false, seg);
            }
            return;
        }
        case 0x49:
            if (!ArenaValid()) { DosReturn(true, 7); return; }
            if (FreeBlock(es()))
                DosReturn(false);
            else
                DosReturn(true, 9);
            return;
        case 0x4A: {
            if (!ArenaValid()) { DosReturn(true, 7); return; }
            uint16_t largest = 0;
            int err = Resize(es(), bx(), largest);
            if (err) {
                if (err == 8) SetBX(largest);
                DosReturn(true, uint16_t(err));
            } else {
                DosReturn(false);
            }
            return;
        }
        case 0x4D:
            SetAX(uint16_t(dos.exitType << 8 | dos.returnCode));
            return;
        case 0x50: dos.currentPsp = bx(); return;
        case 0x51: case 0x62: SetBX(dos.currentPsp); return;
        case 0x52:
            SetSeg(UC_X86_REG_ES, kDosSegment);
            SetBX(kListOfLists);
            return;
        case 0x54: SetAL(0); return;  // verify off
        case 0x58:
            if (al() == 0) DosReturn(false, 0);
            else if (al() == 1) DosReturn(false);
            else if (al() == 2 && dos.umbMcb) DosReturn(false, Rb(Lin(uint16_t(kArenaEnd - 1), 0)) == 'M' ? 1 : 0);
            else if (al() == 3 && dos.umbMcb && bx() <= 1) {
                Wb(Lin(uint16_t(kArenaEnd - 1), 0), bx() ? 'M' : 'Z');  // the system block links or ends
                DosReturn(false);
            } else {
                DosReturn(true, 1);
            }
            return;
        case 0x59:
            SetAX(dos.lastError);
            SetBX(0x0D01);
            SetCH(2);
            return;
        case 0x3B: case 0x3C: case 0x3D: case 0x3E: case 0x3F: case 0x40: case 0x41: case 0x42: case 0x43:
        case 0x44: case 0x45: case 0x46: case 0x47: case 0x4E: case 0x4F: case 0x56: case 0x57:
            DosFileFunction(function);
            return;
        default:
            FaultHere("INT 21h function AH=" + Hex2(function) + " is not implemented in the test PC");
    }
}

}  // namespace testpc
