// The processor side: Unicorn set-up, real-mode interrupt delivery, traps into
// the C++ services, block-counted time and the run loop.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hex.h"
#include "impl.h"
#include "insn_length.h"

namespace testpc {
namespace {

// Run alternates between host work and emulation: each pass raises the ticks that are due, feeds
// the keyboard, delivers a pending IRQ or skips idle time, then works out stopAt and starts
// Unicorn, and OnBlock ends that start once executed reaches it. Time is counted in instructions,
// a whole block at a time. Hooks report trouble through Fault, which keeps a message and asks for
// a stop; Run turns it into a GuestFault. A software interrupt lands in OnInterrupt, which runs
// the C++ service registered by Assembler::Trap or enters the guest's own handler.
constexpr size_t kBlockCacheSize = 1 << 16;
constexpr uint16_t kFlagTrap = 0x0100;
constexpr uint16_t kFlagInterrupt = 0x0200;

void BlockHook(uc_engine*, uint64_t address, uint32_t size, void* user) {
    static_cast<Machine::Impl*>(user)->OnBlock(address, size);
}
void InterruptHook(uc_engine*, uint32_t intno, void* user) {
    static_cast<Machine::Impl*>(user)->OnInterrupt(intno);
}
uint32_t InHook(uc_engine*, uint32_t port, int size, void* user) {
    return static_cast<Machine::Impl*>(user)->PortIn(uint16_t(port), size);
}
void OutHook(uc_engine*, uint32_t port, int size, uint32_t value, void* user) {
    static_cast<Machine::Impl*>(user)->PortOut(uint16_t(port), size, value);
}
bool ProtectedWriteHook(uc_engine*, uc_mem_type, uint64_t address, int size, int64_t, void* user) {
    static_cast<Machine::Impl*>(user)->OnProtectedWrite(address, size);
    // False tells Unicorn the access was not handled, so uc_emu_start ends with an error. Run
    // looks at fault before that error, so this message is the one reported.
    return false;
}
bool InvalidInsnHook(uc_engine*, void* user) {
    auto* m = static_cast<Machine::Impl*>(user);
    m->Fault("invalid opcode " + Hex(m->Rb(Machine::Impl::Lin(m->cs(), m->ip())), 2) + " at " +
             SegOff(m->cs(), m->ip()));
    return false;
}
bool UnmappedHook(uc_engine*, uc_mem_type, uint64_t address, int, int64_t, void* user) {
    auto* m = static_cast<Machine::Impl*>(user);
    m->Fault("access outside memory at linear " + Hex(unsigned(address), 6) + " from " + Hex(m->cs(), 4) + ":" +
             Hex(m->ip(), 4));
    return false;
}
void GuardHook(uc_engine*, uc_mem_type, uint64_t address, int size, int64_t, void* user) {
    static_cast<Machine::Impl*>(user)->OnGuardedWrite(address, size);
}
void VideoGuardHook(uc_engine*, uc_mem_type, uint64_t address, int size, int64_t, void* user) {
    static_cast<Machine::Impl*>(user)->OnVideoWrite(address, size);
}
// Video memory: every access reaches the adapter, a byte at a time, so that
// reads load the latches and writes go through banks and planes.
uint64_t VideoRead(uc_engine*, uint64_t offset, unsigned size, void* user) {
    VideoAdapter& v = *static_cast<Machine::Impl*>(user)->video;
    uint64_t value = 0;
    // The lowest address supplies the lowest byte: 34h then 12h reads as 1234h. The offset counts
    // from the start of the mapping, hence kVideoBegin.
    for (unsigned i = 0; i < size; ++i) value |= uint64_t(v.Read(uint32_t(kVideoBegin + offset + i))) << (8 * i);
    return value;
}
void VideoWrite(uc_engine*, uint64_t offset, unsigned size, uint64_t value, void* user) {
    VideoAdapter& v = *static_cast<Machine::Impl*>(user)->video;
    for (unsigned i = 0; i < size; ++i) v.Write(uint32_t(kVideoBegin + offset + i), uint8_t(value >> (8 * i)));
}

void Check(uc_err err, const char* what) {
    if (err != UC_ERR_OK) throw std::runtime_error(std::string(what) + ": " + uc_strerror(err));
}

}  // namespace

Machine::Impl::Impl(const MachineConfig& config) : cfg(config), video(MakeAdapter(config)) {
    mem = static_cast<uint8_t*>(std::aligned_alloc(4096, kMemorySize));
    std::memset(mem, 0, kMemorySize);
    bda.Attach(mem);
    Check(uc_open(UC_ARCH_X86, UC_MODE_16, &uc), "uc_open");
    // ROM (video BIOS and system BIOS) is mapped read-only so a guest write there
    // stops the run; the host still writes it through the buffer.
    Check(uc_mem_map_ptr(uc, 0, kVideoBegin, UC_PROT_ALL, mem), "map low memory");
    video->Attach(mem);
    Check(uc_mmio_map(uc, kVideoBegin, kVideoEnd - kVideoBegin, VideoRead, this, VideoWrite, this), "map video memory");
    if (cfg.upperMemory) {  // RAM at D000h-EFFFh for upper memory blocks
        Check(uc_mem_map_ptr(uc, 0xC0000, 0x10000, UC_PROT_READ | UC_PROT_EXEC, mem + 0xC0000), "map ROM");
        Check(uc_mem_map_ptr(uc, 0xD0000, 0x20000, UC_PROT_ALL, mem + 0xD0000), "map upper memory");
        Check(uc_mem_map_ptr(uc, 0xF0000, 0x10000, UC_PROT_READ | UC_PROT_EXEC, mem + 0xF0000), "map ROM");
    } else {
        Check(uc_mem_map_ptr(uc, 0xC0000, 0x40000, UC_PROT_READ | UC_PROT_EXEC, mem + 0xC0000), "map ROM");
    }
    // Real-mode addresses reach past 1 MB: FFFF:FFFF is linear 10FFEFh, so another 64 KB is
    // mapped.
    Check(uc_mem_map_ptr(uc, 0x100000, 0x10000, UC_PROT_ALL, mem + 0x100000), "map high memory");
    blockCache.resize(kBlockCacheSize);
    uc_hook h;
    // A hook range whose begin (1) is above its end (0) means every address to Unicorn.
    Check(uc_hook_add(uc, &h, UC_HOOK_BLOCK, (void*)BlockHook, this, 1, 0), "block hook");
    Check(uc_hook_add(uc, &h, UC_HOOK_INTR, (void*)InterruptHook, this, 1, 0), "interrupt hook");
    Check(uc_hook_add(uc, &h, UC_HOOK_INSN, (void*)InHook, this, 1, 0, UC_X86_INS_IN), "in hook");
    Check(uc_hook_add(uc, &h, UC_HOOK_INSN, (void*)OutHook, this, 1, 0, UC_X86_INS_OUT), "out hook");
    Check(uc_hook_add(uc, &h, UC_HOOK_MEM_WRITE_PROT, (void*)ProtectedWriteHook, this, 1, 0), "rom hook");
    Check(uc_hook_add(uc, &h, UC_HOOK_INSN_INVALID, (void*)InvalidInsnHook, this, 1, 0), "invalid hook");
    Check(uc_hook_add(uc, &h, UC_HOOK_MEM_UNMAPPED, (void*)UnmappedHook, this, 1, 0), "unmapped hook");
    SetAllowedWrites(cfg.allowedWrites);
    printer.status = cfg.printerStatus;
    timer.nextTick = cfg.instructionsPerTick;
    InitBios();
    InitVideo();
    InitMouse();
    InitDos();
}

Machine::Impl::~Impl() {
    // The engine runs directly on mem, so it is closed before the buffer is freed.
    if (uc) uc_close(uc);
    std::free(mem);
}

// Host writes through mem bypass Unicorn's translation cache, which would go on running the old
// code. Drops the translations of [begin, end); an empty range does nothing.
void Machine::Impl::DropCode(uint32_t begin, uint32_t end) {
    if (end > begin) uc_ctl_remove_cache(uc, begin, end);
}

uint32_t Machine::Impl::R(int reg) const {
    uint32_t v = 0;
    uc_reg_read(uc, reg, &v);
    switch (reg) {
        case UC_X86_REG_CS: case UC_X86_REG_DS: case UC_X86_REG_ES: case UC_X86_REG_SS:
        case UC_X86_REG_FS: case UC_X86_REG_GS: case UC_X86_REG_EIP:
            return v & 0xFFFF;
        default:
            return v;
    }
}

void Machine::Impl::W(int reg, uint32_t v) { uc_reg_write(uc, reg, &v); }

void Machine::Impl::Push(uint16_t v) {
    // The 16-bit arithmetic wraps inside the segment: with SP=0 the word goes to SS:FFFE.
    uint16_t s = uint16_t(sp() - 2);
    W16(UC_X86_REG_ESP, s);
    Ww(Lin(ss(), s), v);
}

uint16_t Machine::Impl::Pop() {
    uint16_t s = sp();
    uint16_t v = Rw(Lin(ss(), s));
    W16(UC_X86_REG_ESP, uint16_t(s + 2));
    return v;
}

void Machine::Impl::Jump(uint16_t seg, uint16_t off) {
    W(UC_X86_REG_CS, seg);
    W(UC_X86_REG_EIP, off);
}

CpuRegisters Machine::Impl::Snapshot() const {
    CpuRegisters r;
    r.eax = R(UC_X86_REG_EAX); r.ebx = R(UC_X86_REG_EBX); r.ecx = R(UC_X86_REG_ECX); r.edx = R(UC_X86_REG_EDX);
    r.esi = R(UC_X86_REG_ESI); r.edi = R(UC_X86_REG_EDI); r.ebp = R(UC_X86_REG_EBP); r.esp = R(UC_X86_REG_ESP);
    r.cs = cs(); r.ds = ds(); r.es = es(); r.ss = ss();
    r.fs = uint16_t(R(UC_X86_REG_FS)); r.gs = uint16_t(R(UC_X86_REG_GS));
    r.ip = ip(); r.flags = Flags();
    return r;
}

void Machine::Impl::Restore(const CpuRegisters& r) {
    W(UC_X86_REG_EAX, r.eax); W(UC_X86_REG_EBX, r.ebx); W(UC_X86_REG_ECX, r.ecx); W(UC_X86_REG_EDX, r.edx);
    W(UC_X86_REG_ESI, r.esi); W(UC_X86_REG_EDI, r.edi); W(UC_X86_REG_EBP, r.ebp); W(UC_X86_REG_ESP, r.esp);
    W(UC_X86_REG_DS, r.ds); W(UC_X86_REG_ES, r.es); W(UC_X86_REG_SS, r.ss);
    W(UC_X86_REG_FS, r.fs); W(UC_X86_REG_GS, r.gs);
    SetFlags(r.flags);
    Jump(r.cs, r.ip);
}

// Changes the FLAGS image in the interrupt frame, not the live register: IRET reloads FLAGS from
// the frame, so a bit set in the register would not reach the caller.
void Machine::Impl::SetFrameFlag(uint16_t bit, bool on) {
    uint32_t a = FrameFlagsAddress();
    uint16_t f = Rw(a);
    Ww(a, uint16_t(on ? f | bit : f & ~bit));
}

void Machine::Impl::SetFrameCarry(bool on) { SetFrameFlag(1, on); }

// The service is found by the linear address of its INT instruction, not by the interrupt number,
// so many traps share CD FE. A second trap at the same address replaces the first.
uint16_t Machine::Impl::Assembler::Trap(Service s) {
    uint16_t at = pos;
    m.traps[Lin(seg, at)] = std::move(s);
    Bytes({0xCD, 0xFE});
    return at;
}

void Machine::Impl::Assembler::JumpShort(uint16_t target) {
    // Displacements count from the end of the instruction. At pos 100h, target 180h gives 7Eh and
    // the two-byte form. Target 182h gives 80h, too far for a signed byte, so the three-byte form
    // is used; Byte has moved pos to 101h by then, and 182h - 103h = 7Fh is stored.
    int rel = int(target) - int(pos + 2);
    if (rel < -128 || rel > 127) {
        Byte(0xE9);
        Word(uint16_t(target - (pos + 2)));
    } else {
        Bytes({0xEB, uint8_t(int8_t(rel))});
    }
}

// Builds the frame that IRET pops. The old FLAGS are pushed before IF and TF are cleared, so the
// handler starts with interrupts off and its IRET brings the caller's setting back.
void Machine::Impl::DeliverInterrupt(uint8_t n, uint16_t returnIp) {
    uint16_t flags = Flags();
    Push(flags);
    Push(cs());
    Push(returnIp);
    SetFlags(uint16_t(flags & ~(kFlagInterrupt | kFlagTrap)));
    Jump(VectorSeg(n), VectorOff(n));
}

// Valid only while SS:SP points at an interrupt frame, with IP first and CS above it. The saved IP
// is past the two-byte INT: 0123:0107 is reported as 0123:0105.
std::string Machine::Impl::CallerAt() const {
    uint32_t frame = Lin(ss(), sp());
    return SegOff(Rw(frame + 2), uint16_t(Rw(frame) - 2));
}

void Machine::Impl::Fault(const std::string& what) {
    // The first message wins, so later faults raised before the stop takes effect do not hide the
    // cause.
    if (fault.empty()) fault = what;
    RequestStop();
}

void Machine::Impl::FaultHere(const std::string& what) { Fault(what + " (called from " + CallerAt() + ")"); }

void Machine::Impl::RequestStop() {
    // Run reads this flag to tell a requested stop from a HLT, which also makes uc_emu_start
    // return without an error.
    stopRequested = true;
    uc_emu_stop(uc);
}

void Machine::Impl::OnInterrupt(uint32_t intno) {
    // EIP is already past the two-byte INT, so the opcode is sought at ip - 2, and the same ipNow
    // serves as the return address for a guest handler. A trap pushes no frame: the guest simply
    // goes on after CD FE.
    uint16_t ipNow = ip();
    uint32_t at = Lin(cs(), uint16_t(ipNow - 2));
    if (Rb(at) == 0xCD) {
        auto it = traps.find(at);
        if (it != traps.end()) {
            // An exception must not unwind through Unicorn's C frames, so it becomes a fault that
            // Run throws later.
            try {
                it->second();
            } catch (const std::exception& e) {
                Fault(std::string("test PC service failed: ") + e.what());
            }
            return;
        }
    }
    // Only the programs' own INT instructions count, not those of the BIOS and DOS stubs.
    if (Rb(at) == 0xCD && Rb(at + 1) == intno && cs() != kRomSegment && cs() != kDosSegment)
        ++intInstructions[intno & 0xFF];
    DeliverInterrupt(uint8_t(intno), ipNow);
}

uint32_t Machine::Impl::InstructionsInBlock(uint64_t address, uint32_t size) {
    uint32_t a = uint32_t(address);
    // A direct-mapped cache: address 10100h with size 4 gives 10100h ^ 200h, masked to slot 0300h.
    // Address and size are both compared, and a block that collides simply takes over the slot.
    BlockCount& slot = blockCache[(a ^ (size << 7)) & (kBlockCacheSize - 1)];
    if (slot.address == a && slot.size == size) return slot.count;
    uint32_t count = 0, offset = 0;
    while (offset < size) {
        uint8_t bytes[16];
        for (int i = 0; i < 16; ++i) bytes[i] = Rb(a + offset + i);
        offset += uint32_t(InstructionLength(bytes));
        ++count;
    }
    // At least 1, so that each counted block moves time forward.
    slot = {a, size, count ? count : 1};
    return slot.count;
}

void Machine::Impl::OnBlock(uint64_t address, uint32_t size) {
    if (stopRequested) {
        uc_emu_stop(uc);  // a stop asked for outside a block may not have taken
        return;
    }
    // The limit is tested only where blocks begin, so executed can pass stopAt by part of a block.
    // The block stopped here is not counted yet; that happens when a later start reaches it.
    if (executed >= stopAt) {
        RequestStop();
        return;
    }
    const uint32_t n = InstructionsInBlock(address, size);
    // Taken before executed grows by the whole block, because PreciseTime counts on from this
    // start to an instruction inside the block.
    blockStartTime = Time();
    blockStartAddress = uint32_t(address);
    executed += n;
    // A block belongs to a range by its first address alone; all its instructions count even if it
    // runs past the end.
    for (auto& c : rangeCounters)
        if (address >= c->begin && address < c->end) c->count += n;
    // Waiting for the guest to enable interrupts: IF changes only at block ends.
    if (pollInterruptFlag && (R(UC_X86_REG_EFLAGS) & kFlagInterrupt)) StopAtNextBlock();
}

Machine::Impl::Shadow Machine::Impl::InShadow() const {
    uint32_t at = Lin(cs(), ip());
    // The shadow is recognised from the bytes before CS:IP: 17 is POP SS, 8E D0 to 8E D7 is MOV SS
    // from a register, and 8E 16 with a 16-bit address is the four-byte MOV SS from memory.
    uint8_t b1 = Rb(at - 1), b2 = Rb(at - 2);
    // After MOV SS / POP SS the next instruction (normally MOV SP) must run first.
    if (b1 == 0x17 || (b2 == 0x8E && (b1 & 0xF8) == 0xD0) || (Rb(at - 4) == 0x8E && Rb(at - 3) == 0x16))
        return Shadow::Hold;
    if (b1 != 0xFB) return Shadow::None;
    // After STI: "sti; cli" lets nothing in; "sti; hlt" is woken after the hlt;
    // anything else may take the interrupt at once.
    uint8_t next = Rb(at);
    if (next == 0xFA) return Shadow::Hold;
    // Run then steps IP over the one-byte HLT, so the handler returns behind it instead of into a
    // halt whose wake-up is already spent.
    if (next == 0xF4) return Shadow::AfterHalt;
    return Shadow::None;
}

void Machine::Impl::OnProtectedWrite(uint64_t address, int size) {
    Fault("write into ROM at linear " + Hex(unsigned(address), 5) + " (" + std::to_string(size) + " bytes) from " +
          SegOff(cs(), ip()));
}

void Machine::Impl::SetAllowedWrites(const std::vector<AddressRange>& ranges) {
    cfg.allowedWrites = ranges;
    // An empty list allows every write, not none: the hook exists only while there are ranges to
    // check.
    if (ranges.empty() && writeGuardHook) {
        uc_hook_del(uc, writeGuardHook);
        writeGuardHook = 0;
    } else if (!ranges.empty() && !writeGuardHook) {
        Check(uc_hook_add(uc, &writeGuardHook, UC_HOOK_MEM_WRITE, (void*)GuardHook, this, 1, 0), "guard hook");
    }
    // Translations made without (or with) the hook would not follow the change.
    uc_ctl_remove_cache(uc, 0, kMemorySize);
}

// Inside a memory hook Unicorn's EIP holds the instruction's linear address.
std::string Machine::Impl::HookCsIp() const {
    uint32_t eip = 0;
    uc_reg_read(uc, UC_X86_REG_EIP, &eip);
    // For example, CS=1234h and EIP=12350h give 1234:0010.
    return SegOff(cs(), uint16_t(eip - uint32_t(cs()) * 16));
}

void Machine::Impl::SetVideoGuard(const VideoWriteGuard& guard) {
    videoGuard = guard;
    const bool on = guard.visiblePage || !guard.ranges.empty();
    if (!on && videoGuardHook) {
        uc_hook_del(uc, videoGuardHook);
        videoGuardHook = 0;
    } else if (on && !videoGuardHook) {
        Check(uc_hook_add(uc, &videoGuardHook, UC_HOOK_MEM_WRITE, (void*)VideoGuardHook, this, kVideoBegin,
                          kVideoEnd - 1),
              "video guard hook");
    }
    uc_ctl_remove_cache(uc, 0, kMemorySize);
}

void Machine::Impl::OnVideoWrite(uint64_t address, int size) {
    // Each byte is checked on its own, since planes and banks may send neighbouring addresses to
    // different places. Bytes of a wide write that fall outside video memory are left to the other
    // hooks.
    for (int i = 0; i < size; ++i) {
        const uint32_t lin = uint32_t(address) + uint32_t(i);
        if (!InVideo(lin)) continue;
        std::optional<uint32_t> at = video->Landing(lin);
        auto inside = [&](const std::vector<AddressRange>& ranges) {
            for (auto& r : ranges)
                if (*at >= r.begin && *at < r.end) return true;
            return false;
        };
        if (at && ((videoGuard.visiblePage && inside(VisibleVideo())) || inside(videoGuard.ranges))) continue;
        const uint32_t segment = lin >= 0xB8000 ? 0xB800 : lin >= 0xB0000 ? 0xB000 : 0xA000;
        Fault("video memory write at " + SegOff(uint16_t(segment), uint16_t(lin - segment * 16)) +
              (at ? " (display memory offset " + Hex(*at, 5) + "h)" : " (no memory answers there)") +
              (videoGuard.visiblePage ? " outside the visible page" : " outside the allowed ranges") + " from " +
              HookCsIp());
        return;
    }
}

// The whole write must fit in one range; adjoining ranges are not joined. With 100h-110h and
// 110h-120h allowed, a word written at 10Fh faults.
void Machine::Impl::OnGuardedWrite(uint64_t address, int size) {
    for (auto& r : cfg.allowedWrites)
        if (address >= r.begin && address + size <= r.end) return;
    Fault("write outside the allowed ranges at linear " + Hex(unsigned(address), 5) + " from " + HookCsIp());
}

RunResult Machine::Impl::Run(Until until) {
    auto fail = [&](const std::string& what) {
        std::string text = what + "\n  CS:IP=" + SegOff(cs(), ip()) + " SS:SP=" + SegOff(ss(), sp()) +
                           " AX=" + Hex(ax(), 4) + " BX=" + Hex(bx(), 4) + " CX=" + Hex(cx(), 4) +
                           " DX=" + Hex(dx(), 4) + " DS=" + Hex(ds(), 4) + " ES=" + Hex(es(), 4) +
                           " FLAGS=" + Hex(Flags(), 4);
        // Cleared so that a later Run does not fail on an old message, but only after text is
        // built: what may refer to fault itself.
        fault.clear();
        throw GuestFault(text);
    };
    static const bool trace = std::getenv("TESTPC_TRACE") != nullptr;
    static int traceLines = 0;
    untilKind = until.kind;
    emptyPoll = false;
    // Idle time counts too: a program that only halts for ever is a hang as well.
    // Asked-for ticks are time the caller wants to pass: they come on top.
    const uint64_t budgetEnd = Time() + cfg.instructionBudget +
                               (until.kind == Until::Kind::Ticks ? until.count * cfg.instructionsPerTick : 0);
    // All ones stands for no target, so the comparisons and the minimum below ignore it.
    const uint64_t instructionTarget = until.kind == Until::Kind::Instructions ? executed + until.count : ~0ull;
    const uint64_t tickTarget = until.kind == Until::Kind::Ticks ? timer.ticks + until.count : ~0ull;
    for (;;) {
        if (!fault.empty()) fail(fault);
        if (emptyPoll) {
            emptyPoll = false;
            if (until.kind == Until::Kind::KeyWait && keyboard.Drained())
                return {StopReason::WaitingForKey, dos.returnCode};
        }
        if (ended != Ended::No) {
            RunResult r{ended == Ended::Resident ? StopReason::Resident : StopReason::Exited, dos.returnCode};
            // The ending is reported once; the next Run goes on from here.
            ended = Ended::No;
            return r;
        }
        while (Time() >= timer.nextTick) {
            // Tested when the following tick falls due, so the guest gets a full interval after
            // the last one asked for. From 5 ticks with a count of 2, ticks 6 and 7 are raised and
            // Run returns when the eighth is due, leaving it for the next Run.
            if (timer.ticks >= tickTarget) return {StopReason::TicksElapsed, dos.returnCode};
            pic.Raise(0);
            timer.Ticked(cfg.instructionsPerTick);
        }
        if (executed >= instructionTarget) return {StopReason::InstructionsElapsed, dos.returnCode};
        if (Time() >= budgetEnd)
            fail("the guest ran " + std::to_string(cfg.instructionBudget) + " instructions without finishing (hang?)");
        FeedKeyboard();
        const bool interruptsOn = Flags() & kFlagInterrupt;
        const int irq = pic.Pending();
        if (trace && traceLines++ < 400)
            std::fprintf(stderr, "run %s:%s exec=%llu irq=%d if=%d idle=%d irr=%02X isr=%02X\n", Hex(cs(), 4).c_str(),
                         Hex(ip(), 4).c_str(), (unsigned long long)executed, irq, interruptsOn, int(idle), pic.irr, pic.isr);
        Shadow shadow = idle == IdleKind::None && irq >= 0 && interruptsOn ? InShadow() : Shadow::None;
        if (irq >= 0 && interruptsOn && shadow != Shadow::Hold) {
            if (shadow == Shadow::AfterHalt) W(UC_X86_REG_EIP, uint16_t(ip() + 1));
            idle = IdleKind::None;
            pic.Acknowledge(irq);
            // IRQ 0 to 7 use vectors 08h to 0Fh, so the keyboard's IRQ 1 enters INT 09h.
            DeliverInterrupt(uint8_t(8 + irq), ip());
            continue;
        }
        if (idle != IdleKind::None) {
            if (!interruptsOn) fail("the guest halted with interrupts disabled");
            const bool keyboardWait = idle == IdleKind::Keyboard || idle == IdleKind::DosConsole;
            // With no key left, a KeyWait run has reached its goal and an Exit run can never
            // finish, so it fails at once rather than using up its budget. Runs for ticks or
            // instructions let time pass instead.
            if (keyboardWait && keyboard.Drained() && bda.KeyBufferEmpty()) {
                if (until.kind == Until::Kind::KeyWait) {
                    idle = IdleKind::None;
                    return {StopReason::WaitingForKey, dos.returnCode};
                }
                if (until.kind == Until::Kind::Exit)
                    fail("the program waits for a key, but none is left to press (run until exit)");
            }
            if (keyboardWait && !bda.KeyBufferEmpty()) {
                idle = IdleKind::None;  // a key arrived meanwhile: let the wait loop see it
            } else {
                // Jumps to the next tick: at time 9400 with a tick due at 10000, 600 is skipped
                // and the next pass raises it. The tick loop above has left nextTick later than
                // now, so the difference cannot wrap.
                skipped += timer.nextTick - Time();
                idle = IdleKind::None;
                continue;
            }
        }
        // Limits in time become limits in executed, which OnBlock compares: with executed 1000,
        // time 1600 and a tick due at 2000, next is 1400.
        uint64_t next = executed + (timer.nextTick - Time());
        stopAt = std::min({executed + (budgetEnd - std::min(budgetEnd, Time())), instructionTarget, next});
        // A request waits for IF (the block hook watches it) or for the shadow to pass.
        pollInterruptFlag = irq >= 0 && !interruptsOn;
        // Only a held shadow gets here with a deliverable IRQ. This limit lets one block run, then
        // the interrupt is tried again.
        if (irq >= 0 && interruptsOn) stopAt = executed + 1;
        if (stopAt <= executed) stopAt = executed + 1;
        stopRequested = false;
        // The end address is out of real mode's reach, and zero means no timeout or instruction
        // limit, so only a stop, a HLT or an error ends the start.
        uc_err err = uc_emu_start(uc, Lin(cs(), ip()), 0xFFFFFFFFull, 0, 0);
        if (!fault.empty()) fail(fault);
        if (err != UC_ERR_OK) fail(std::string("emulation stopped: ") + uc_strerror(err));
        if (!stopRequested) {
            if (Rb(Lin(cs(), uint16_t(ip() - 1))) == 0xF4)
                idle = IdleKind::Halt;
            else
                fail("emulation stopped for no known reason");
        }
    }
}

int Machine::Impl::RangeCounterAdd(uint32_t begin, uint32_t end) {
    // Counters are held by pointer, so adding one does not move the others. The returned number is
    // the index, and end is exclusive.
    auto c = std::make_unique<RangeCounter>();
    c->begin = begin;
    c->end = end;
    rangeCounters.push_back(std::move(c));
    return int(rangeCounters.size() - 1);
}

}  // namespace testpc
