/*
 * Drives GLANCE and SOAK on a test PC and compares the machine's state around a pop-up. Start
 * comes first: it loads both programs, finds SOAK's status block and records the vectors and
 * memory chain that the write guards and BaselineDifferences rely on. Commands to SOAK and its
 * answers pass through that status block in the PC's memory. A round can run from Hold and
 * GuardPopup through PopUp, Choose, AwaitOutcome and Dismiss to a second picture, which
 * Differences sets against the first. The PC's clock moves only while a method runs the machine.
 */
#include "popup_rig.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace rig {

namespace {
using testpc::Machine;

// Offsets in a DOS program segment prefix: the word at 2Ch is the environment's segment, and the
// 20 bytes from 18h are the job file table.
constexpr uint16_t kPspEnvironment = 0x2C;
constexpr uint16_t kPspHandleTable = 0x18;
constexpr uint16_t kHandleTableBytes = 20;
constexpr uint32_t kBiosVideo = 0x449, kBiosVideoBytes = 0x1E;
constexpr uint32_t kBiosEgaRows = 0x484, kBiosEgaBytes = 7;
// The range starts at the head and tail pointers (41Ah and 41Ch), not at the first key slot
// (41Eh), because taking a key moves the head.
constexpr uint32_t kKeyboardBuffer = 0x41A, kKeyboardBufferEnd = 0x43E;
constexpr uint32_t kBreakVector = 0x23 * 4;
constexpr uint8_t kFrameTopLeft = 0xC9, kFrameTopRight = 0xBB;
constexpr int kKeysAtOnce = 6;
constexpr uint64_t kPollsOfAKeyWait = 50;  // INT 16h calls in one tick: someone waits for a key
constexpr int kSpinSamples = 64;
// Room below a program's stack pointer for the frames an interrupt and
// GLANCE's handlers push there before GLANCE switches to its own stack.
constexpr uint32_t kInterruptFrames = 256;

// Pads with zeros on the left but never cuts: Hex(0x2C, 4) gives 002C, while a value with more
// digits than asked comes out whole.
std::string Hex(uint32_t value, int digits) {
    std::ostringstream out;
    out.width(digits);
    out.fill('0');
    out << std::hex << std::uppercase << value;
    return out.str();
}

std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// BIOS modes 0 to 3 are the colour text modes and 7 is the monochrome one.
bool TextMode(uint8_t mode) { return mode <= 3 || mode == 7; }
}  // namespace

// A line counts only if its first word starts with 0x and its second is exactly the name, so a
// longer symbol that contains the name does not match. The cast keeps the low 16 bits of the
// address. A map that cannot be opened yields no lines and ends in the same exception as an
// unknown symbol.
uint16_t MapSymbol(const std::filesystem::path& map, const std::string& name) {
    std::ifstream in(map);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::istringstream words(lines[i]);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.size() >= 2 && w[0].rfind("0x", 0) == 0 && w[1] == name) return uint16_t(std::stoul(w[0], nullptr, 16));
    }
    throw RigFailure("no symbol " + name + " in " + map.string());
}

PopupRig::PopupRig(const Paths& paths, testpc::MachineConfig config) : paths_(paths), machine_(config) {}

// The order matters. GLANCE's PSP and load segment must be read before SOAK is loaded, since
// Program() then describes SOAK. The baseline comes last, so that it includes whatever both
// programs changed while starting.
void PopupRig::Start() {
    testpc::RunResult glance = machine_.RunProgram(machine_.AddProgram(paths_.glanceExe));
    if (glance.reason != testpc::StopReason::Resident) throw RigFailure("GLANCE did not stay resident: " + machine_.Stdout());
    glancePsp_ = machine_.Program().psp;
    glanceSegment_ = machine_.Program().loadSegment;
    // Leaves only SOAK's own output for the search below.
    machine_.ClearStdout();
    // SOAK keeps running, so the run is bounded by ticks instead of by an exit; three ticks must
    // be enough for it to print its status line.
    machine_.RunProgram(machine_.AddProgram(paths_.soakExe), "", testpc::Until::Ticks(3));
    std::string out = machine_.Stdout();
    size_t at = out.find("SOAK STATUS=");
    if (at == std::string::npos) throw RigFailure("SOAK did not start: " + out);
    // The marker is 12 characters long. Four hex digits of segment follow it, then one separator,
    // then four digits of offset at 12 + 4 + 1 = 17.
    uint16_t segment = uint16_t(std::stoul(out.substr(at + 12, 4), nullptr, 16));
    uint16_t offset = uint16_t(std::stoul(out.substr(at + 17, 4), nullptr, 16));
    statusLinear_ = Machine::Linear(segment, offset);
    soakPsp_ = machine_.Program().psp;
    // The status block's segment also serves as the program's code and stack segment: Take
    // compares both CS and SS with it.
    soakSegment_ = segment;
    spinLoop_ = MapSymbol(paths_.soakMap, "SoakSpinLoop");
    vectors_ = machine_.ReadBytes(0, 1024);
    bool intact = false;
    // Chain gets the first control block from the status block, so statusLinear_ must be set by
    // now.
    chain_ = Chain(intact);
    if (!intact) throw RigFailure("the memory chain is broken before the first pop-up");
}

std::vector<testpc::AddressRange> PopupRig::DosAndBiosRanges() const {
    std::vector<testpc::AddressRange> ranges = {{kKeyboardBuffer, kKeyboardBufferEnd}};
    // GLANCE's kernel puts its own Ctrl-C handler straight into the vector
    // table for the pop-up (DOS may issue INT 23h in its first call); the
    // vectors are checked to be back after each pop-up.
    ranges.push_back({kBreakVector, kBreakVector + 4});
    // DOS's own entry code raises and lowers InDOS (the critical-error flag
    // lies beside it); GLANCE found the flag with DOS 34h.
    uint16_t inDos = MapSymbol(paths_.glanceMap, "InDosPointer");
    // InDosPointer is a far pointer in GLANCE's segment, offset word first and segment word two
    // bytes on.
    uint32_t flag = Machine::Linear(machine_.ReadWord(glanceSegment_, uint16_t(inDos + 2)),
                                    machine_.ReadWord(glanceSegment_, inDos));
    // Covers three bytes, the InDOS flag and one neighbour on each side, so the critical-error
    // flag is included whether it lies before or after.
    ranges.push_back({flag - 1, flag + 2});
    return ranges;
}

// Works from the chain recorded by Start, so a block allocated later is not covered and a write to
// it would count as forbidden.
std::vector<testpc::AddressRange> PopupRig::BlocksOf(uint16_t psp) const {
    std::vector<testpc::AddressRange> ranges;
    for (const MemoryBlock& block : chain_) {
        if (block.owner != psp) continue;
        // A block's memory begins one paragraph after its control block, and that is the segment
        // the PSP holds for the environment.
        if (uint16_t(block.segment + 1) == machine_.ReadWord(block.owner, kPspEnvironment)) continue;
        // For example, a control block at 1000h with 20h paragraphs gives the linear range 10010h
        // up to, but not including, 10210h.
        uint32_t begin = uint32_t(block.segment + 1) << 4;
        ranges.push_back({begin, begin + (uint32_t(block.paragraphs) << 4)});
    }
    return ranges;
}

void PopupRig::GuardWrites(const std::vector<testpc::AddressRange>& video) {
    std::vector<testpc::AddressRange> ranges = video;
    for (auto part : {DosAndBiosRanges(), BlocksOf(soakPsp_), BlocksOf(glancePsp_)})
        ranges.insert(ranges.end(), part.begin(), part.end());
    machine_.SetAllowedWrites(ranges);
}

// SOAK's blocks are left out on purpose: the program is frozen during the pop-up, so a write into
// its memory is an error, except in the strip just below its stack pointer.
void PopupRig::GuardPopup(const Snapshot& held, const std::vector<testpc::AddressRange>& displayPages) {
    std::vector<testpc::AddressRange> ranges = {{0xA0000, 0xC0000}};  // the video guard's part
    for (auto part : {DosAndBiosRanges(), BlocksOf(glancePsp_)}) ranges.insert(ranges.end(), part.begin(), part.end());
    uint32_t sp = Machine::Linear(held.registers.ss, held.registers.sp());
    ranges.push_back({sp - kInterruptFrames, sp});
    machine_.SetAllowedWrites(ranges);
    machine_.GuardVideoWrites(testpc::VideoWriteGuard{true, displayPages});
}

void PopupRig::Unguard() {
    machine_.SetAllowedWrites({});
    machine_.GuardVideoWrites({});
}

// Copies raw bytes out of the PC's memory, so soak::Status must have the same layout here as in
// SOAK. The result is a copy of one moment; call again after time has passed.
soak::Status PopupRig::Status() const {
    soak::Status status;
    std::vector<uint8_t> bytes = machine_.ReadBytes(statusLinear_, sizeof status);
    std::memcpy(&status, bytes.data(), sizeof status);
    return status;
}

void PopupRig::SetCommand(soak::Command command) {
    // Writes just the command byte. Writing back a whole Status could overwrite fields that SOAK
    // has changed since they were read.
    machine_.WriteBytes(statusLinear_ + offsetof(soak::Status, command), {uint8_t(command)});
}

void PopupRig::Ticks(uint64_t n) { machine_.Run(testpc::Until::Ticks(n)); }

// Looks before each tick, so a state already reached costs no time, and once more after the last
// tick.
void PopupRig::WaitState(soak::State state, uint64_t ticks) {
    for (uint64_t i = 0; i < ticks; ++i) {
        if (Status().state == state) return;
        Ticks(1);
    }
    if (Status().state != state)
        throw RigFailure("SOAK not in state " + std::to_string(state) + " after " + std::to_string(ticks) + " ticks");
}

// SOAK has to see the command and report kHeld first; only then is it worth looking for the loop
// instruction.
Snapshot PopupRig::Hold() {
    SetCommand(soak::kHold);
    WaitState(soak::kHeld);
    return TakeInSpin();
}

Snapshot PopupRig::TakeInSpin() {
    for (int i = 0; i < kSpinSamples; ++i) {
        Snapshot s = Take();
        if (s.inSpin) return s;
        // The step cycles through 1 to 5 instructions. A fixed step equal to the loop's length
        // would stop at the same wrong instruction every time.
        machine_.Run(testpc::Until::Instructions(1 + i % 5));
    }
    throw RigFailure("SOAK holds but never stands on its spin's loop");
}

void PopupRig::Release() { SetCommand(soak::kRun); }

// Walks the DOS memory control blocks: M means another block follows, Z marks the last. Only
// reaching Z sets intact. A block with a bad type is still in the returned list, and 512 steps
// bound a chain that runs in a circle.
std::vector<MemoryBlock> PopupRig::Chain(bool& intact) const {
    std::vector<MemoryBlock> chain;
    intact = false;
    uint16_t segment = Status().firstMcb;
    for (int i = 0; i < 512; ++i) {
        MemoryBlock b;
        b.segment = segment;
        b.type = char(machine_.ReadByte(segment, 0));
        b.owner = machine_.ReadWord(segment, 1);
        b.paragraphs = machine_.ReadWord(segment, 3);
        chain.push_back(b);
        if (b.type == 'Z') {
            intact = true;
            return chain;
        }
        if (b.type != 'M') return chain;
        // The next control block follows this one's paragraph and its memory: 1000h + 20h + 1 =
        // 1021h. The sum is 32 bits wide so that a huge size cannot wrap to a low segment and pass
        // the limit below.
        uint32_t next = uint32_t(segment) + b.paragraphs + 1;
        if (next >= 0xA000) return chain;
        segment = uint16_t(next);
    }
    return chain;
}

// Only reads the machine and does not run it, so all parts of the picture belong to the same
// instant.
Snapshot PopupRig::Take() const {
    Snapshot s;
    s.registers = machine_.Registers();
    s.inSpin = s.registers.cs == soakSegment_ && s.registers.ip == spinLoop_;
    uint16_t sp = s.registers.sp();
    // While another stack is in use the picture has no stack bytes, and Differences then finds
    // nothing to compare there.
    if (s.registers.ss == soakSegment_ && sp != 0)
        s.stack = machine_.ReadBytes(Machine::Linear(s.registers.ss, sp), size_t(0x10000 - sp));
    // The BIOS keeps the display controller's port at 0040:0063. A low byte of B4h (port 3B4h)
    // means a monochrome adapter, whose text memory is at B000h.
    uint16_t screen = machine_.ReadByte(0x40, 0x63) == 0xB4 ? 0xB000 : 0xB800;
    s.screen = machine_.ReadBytes(Machine::Linear(screen, 0), size_t(machine_.TextRows()) * machine_.TextColumns() * 2);
    s.cursor = machine_.CursorState();
    s.biosVideo = machine_.ReadBytes(kBiosVideo, kBiosVideoBytes);
    std::vector<uint8_t> ega = machine_.ReadBytes(kBiosEgaRows, kBiosEgaBytes);
    s.biosVideo.insert(s.biosVideo.end(), ega.begin(), ega.end());
    s.vectors = machine_.ReadBytes(0, 1024);
    s.chain = Chain(s.chainIntact);
    s.currentPsp = machine_.CurrentPsp();
    // Read from SOAK's own PSP, whichever PSP is current at this moment.
    s.handles = machine_.ReadBytes(Machine::Linear(soakPsp_, kPspHandleTable), kHandleTableBytes);
    return s;
}

// An empty result means the pictures match. Stack and screen report only their first difference,
// so that one overwritten area does not flood the list.
std::vector<std::string> PopupRig::Differences(const Snapshot& a, const Snapshot& b) {
    std::vector<std::string> d;
    if (a.inSpin && b.inSpin) {
        const testpc::CpuRegisters &x = a.registers, &y = b.registers;
        struct Named {
            const char* name;
            uint32_t before, after;
        };
        // ECX is not in the list, so a loop count held there may differ between pictures. The
        // instruction pointer needs no entry, since inSpin already fixes it for both.
        const Named regs[] = {
            {"EAX", x.eax, y.eax}, {"EBX", x.ebx, y.ebx}, {"EDX", x.edx, y.edx}, {"ESI", x.esi, y.esi},
            {"EDI", x.edi, y.edi}, {"EBP", x.ebp, y.ebp}, {"ESP", x.esp, y.esp}, {"CS", x.cs, y.cs},
            {"DS", x.ds, y.ds},    {"ES", x.es, y.es},    {"SS", x.ss, y.ss},    {"FS", x.fs, y.fs},
            {"GS", x.gs, y.gs},    {"FLAGS", x.flags, y.flags},
        };
        for (const Named& r : regs)
            if (r.before != r.after) d.push_back(std::string(r.name) + " " + Hex(r.before, 8) + " -> " + Hex(r.after, 8));
    } else if (a.inSpin != b.inSpin) {
        d.push_back("the program left its spin");
    }
    // Outside the spin the program stands in a handler's loop whose depth
    // varies: what lies above both stack pointers must be the same.
    const size_t common = std::min(a.stack.size(), b.stack.size());
    for (size_t i = 0; i < common; ++i) {
        // Lines the two stacks up at their top end. With 10 and 6 bytes, common is 6, and i = 0
        // compares a.stack[4] with b.stack[0], both at SS:FFFA.
        size_t at = i + a.stack.size() - common, bt = i + b.stack.size() - common;
        if (a.stack[at] != b.stack[bt]) {
            d.push_back("the program's stack at SS:" + Hex(uint32_t(0x10000 - common + i), 4) + " " +
                        Hex(a.stack[at], 2) + " -> " + Hex(b.stack[bt], 2));
            break;
        }
    }
    if (a.screen.size() != b.screen.size()) {
        d.push_back("screen size " + std::to_string(a.screen.size()) + " -> " + std::to_string(b.screen.size()));
    } else {
        for (size_t i = 0; i < a.screen.size(); ++i)
            if (a.screen[i] != b.screen[i]) {
                // A row is 160 bytes, 80 cells of character and attribute: byte 162 is row 2,
                // column 2.
                d.push_back("screen: row " + std::to_string(i / 160 + 1) + " column " + std::to_string(i % 160 / 2 + 1));
                break;
            }
    }
    if (a.cursor.row != b.cursor.row || a.cursor.column != b.cursor.column || a.cursor.startLine != b.cursor.startLine ||
        a.cursor.endLine != b.cursor.endLine || a.cursor.hidden != b.cursor.hidden)
        d.push_back("cursor " + std::to_string(a.cursor.row) + "," + std::to_string(a.cursor.column) + " lines " +
                    std::to_string(a.cursor.startLine) + "-" + std::to_string(a.cursor.endLine) + " -> " +
                    std::to_string(b.cursor.row) + "," + std::to_string(b.cursor.column) + " lines " +
                    std::to_string(b.cursor.startLine) + "-" + std::to_string(b.cursor.endLine));
    for (size_t i = 0; i < a.biosVideo.size() && i < b.biosVideo.size(); ++i)
        if (a.biosVideo[i] != b.biosVideo[i]) {
            // Undoes the joining of two BIOS areas in Take: index 31 lies past the first 30 bytes
            // and maps to 0485h, shown as 0040:0085.
            uint32_t at = i < kBiosVideoBytes ? kBiosVideo + uint32_t(i) : kBiosEgaRows + uint32_t(i - kBiosVideoBytes);
            d.push_back("BIOS video data at 0040:" + Hex(at - 0x400, 4) + " " + Hex(a.biosVideo[i], 2) + " -> " +
                        Hex(b.biosVideo[i], 2));
        }
    for (size_t v = 0; v < 256; ++v)
        if (std::memcmp(&a.vectors[v * 4], &b.vectors[v * 4], 4) != 0) d.push_back("vector " + Hex(uint32_t(v), 2));
    if (!(a.chain == b.chain) || a.chainIntact != b.chainIntact) d.push_back("memory chain");
    if (a.currentPsp != b.currentPsp) d.push_back("current PSP " + Hex(a.currentPsp, 4) + " -> " + Hex(b.currentPsp, 4));
    if (a.handles != b.handles) d.push_back("job file table");
    return d;
}

// Compares with the state at Start instead of the last picture, so a change already present in
// both pictures of a round still shows up.
std::vector<std::string> PopupRig::BaselineDifferences() const {
    std::vector<std::string> d;
    std::vector<uint8_t> vectors = machine_.ReadBytes(0, 1024);
    for (size_t v = 0; v < 256; ++v)
        if (std::memcmp(&vectors[v * 4], &vectors_[v * 4], 4) != 0) d.push_back("vector " + Hex(uint32_t(v), 2) + " since the start");
    bool intact = false;
    std::vector<MemoryBlock> chain = Chain(intact);
    if (!intact) d.push_back("the memory chain is broken");
    else if (!(chain == chain_)) d.push_back("the memory chain changed since the start");
    return d;
}

uint8_t PopupRig::Kernel(const char* symbol) const {
    // Kept across calls, so the link map is searched once per symbol although PopupActive is asked
    // on every tick of a wait.
    static std::map<std::string, uint16_t> offsets;
    auto it = offsets.find(symbol);
    if (it == offsets.end()) it = offsets.emplace(symbol, MapSymbol(paths_.glanceMap, symbol)).first;
    return machine_.ReadByte(glanceSegment_, it->second);
}

// The buffer is empty when the head pointer (0040:001A) equals the tail pointer (0040:001C).
bool PopupRig::BiosBufferEmpty() const { return machine_.ReadWord(0x40, 0x1A) == machine_.ReadWord(0x40, 0x1C); }

bool PopupRig::PopupActive() const { return Kernel("PopupActive") == 0xFF; }

// Recognises the picker by the upper corners of its frame. The mode is checked first because those
// cells mean nothing on a graphics screen.
bool PopupRig::PickerShown() const {
    return PopupActive() && TextMode(machine_.VideoMode()) && machine_.CharAt(2, 62) == kFrameTopLeft &&
           machine_.CharAt(2, 75) == kFrameTopRight;
}

void PopupRig::PopUp(uint64_t ticks) {
    machine_.PressKeys("Alt+V");
    for (uint64_t i = 0; i < ticks; ++i) {
        Ticks(1);
        if (PickerShown()) return;
    }
    throw RigFailure("no picker " + std::to_string(ticks) + " ticks after the hot key; the screen:\n" +
                     machine_.ScreenUtf8());
}

void PopupRig::Keys(const std::vector<std::string>& keys) {
    // Fourteen keys go out as batches of 6, 6 and 2, each taken before the next is pressed.
    for (size_t i = 0; i < keys.size(); i += kKeysAtOnce) {
        std::string batch;
        for (size_t k = i; k < keys.size() && k < i + kKeysAtOnce; ++k) batch += (batch.empty() ? "" : ",") + keys[k];
        machine_.PressKeys(batch);
        // The program is frozen meanwhile: the one who waits for a key is
        // the picker. But over a program waiting inside DOS for a key the
        // test PC takes every wait for DOS's own: then time must pass.
        if (Status().state == soak::kBlockedDos) {
            // A key may be waiting in the test PC or already in the BIOS buffer, so both must be
            // empty. The extra tick afterwards gives the picker time to act on the last key.
            for (int t = 0; t < 40 && (machine_.KeysPending() || !BiosBufferEmpty()); ++t) Ticks(1);
            Ticks(1);
        } else {
            machine_.Run(testpc::Until::KeyWait());
        }
        if (!PickerShown()) throw RigFailure("the picker closed on the keys " + batch);
    }
}

// Does not check the picker afterwards, since this key is meant to close it. Nor does it throw if
// the key is not taken within 40 ticks; AwaitOutcome or WaitPoppedDown shows what came of it.
void PopupRig::FinalKey(const std::string& key) {
    machine_.PressKeys(key);
    for (int t = 0; t < 40 && machine_.KeysPending(); ++t) Ticks(1);
}

std::vector<std::string> PopupRig::ListedNames() const {
    std::vector<std::string> padded;
    for (auto& [name, entry] : const_cast<testpc::Machine&>(machine_).Files().List("\\")) {
        if (entry->attributes & (testpc::attr::kDirectory | testpc::attr::kVolume)) continue;
        // If there is no backslash, npos + 1 wraps to 0 and the whole name is kept.
        std::string n = name.substr(name.find_last_of('\\') + 1);
        padded.push_back(n.append(12 - std::min<size_t>(12, n.size()), ' '));
    }
    // Bytes are compared as unsigned, so characters from 80h up sort after the letters; as signed
    // values they would come first.
    std::sort(padded.begin(), padded.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) { return uint8_t(x) < uint8_t(y); });
    });
    for (std::string& n : padded) n = Trimmed(n);
    return padded;
}

void PopupRig::Choose(const std::string& name, const std::vector<std::string>& names) {
    auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) throw RigFailure(name + " is not listed");
    size_t index = size_t(it - names.begin());
    std::vector<std::string> keys;
    // Home or End gives a known starting point wherever the highlight stands, and the nearer end
    // saves keys. With 10 names, index 7 takes End and 10 - 1 - 7 = 2 times Up.
    if (index <= names.size() / 2) {
        keys.push_back("Home");
        keys.insert(keys.end(), index, "Down");
    } else {
        keys.push_back("End");
        keys.insert(keys.end(), names.size() - 1 - index, "Up");
    }
    Keys(keys);
    FinalKey("Enter");
}

void PopupRig::Escape() { FinalKey("Esc"); }

Outcome PopupRig::AwaitOutcome(uint64_t ticks) {
    Outcome o;
    for (uint64_t i = 0; i < ticks; ++i) {
        // A pop-up that is already gone returns the default outcome: Nothing, with ticks left at
        // 0.
        if (!PopupActive()) return o;
        uint64_t polls = machine_.InterruptsIssued(0x16);
        Ticks(1);
        // PopupActive is asked again because the pop-up may have ended within this tick, and the
        // polls may then be those of the program underneath.
        if (machine_.InterruptsIssued(0x16) - polls >= kPollsOfAKeyWait && PopupActive()) {
            o.ticks = i + 1;
            o.mode = machine_.VideoMode();
            if (machine_.GraphicsShown()) {
                o.shown = Shown::Graphics;
            } else if (machine_.RowText(4).compare(2, 26, "Press any key to continue!") == 0) {
                o.shown = Shown::Message;
                o.message = Trimmed(machine_.RowText(2).substr(2));
            } else {
                o.shown = Shown::TextWait;
            }
            return o;
        }
    }
    throw RigFailure("no key wait and no pop-down " + std::to_string(ticks) + " ticks after the choice");
}

void PopupRig::Dismiss(const std::string& key, uint64_t ticks) {
    machine_.PressKeys(key);
    WaitPoppedDown(ticks);
}

void PopupRig::WaitPoppedDown(uint64_t ticks) {
    for (uint64_t i = 0; i < ticks; ++i) {
        if (!PopupActive()) return;
        Ticks(1);
    }
    if (PopupActive()) throw RigFailure("still popped up " + std::to_string(ticks) + " ticks later");
}

void PopupRig::TypeToProgram(const std::string& letters, uint64_t ticks) {
    // Must be worked out before typing, as SOAK may count keys as soon as time passes. The sum
    // wraps at 16 bits: 65534 and four letters give 2.
    uint16_t want = uint16_t(Status().keyCount + letters.size());
    machine_.TypeText(letters);
    for (uint64_t i = 0; i < ticks; ++i) {
        if (Status().keyCount == want) return;
        Ticks(1);
    }
    if (Status().keyCount != want)
        throw RigFailure("SOAK read " + std::to_string(Status().keyCount) + " keys, " + std::to_string(want) + " typed");
}

// The log is read as a ring, with key number n at n modulo kKeyLogBytes, so a span longer than the
// ring would repeat bytes. Counting with != lets the key number wrap past 65535, and a start equal
// to keyCount gives an empty string.
std::string PopupRig::KeysLogged(uint16_t from) const {
    soak::Status s = Status();
    std::string keys;
    for (uint16_t n = from; n != s.keyCount; ++n) keys += char(s.keyLog[n % soak::kKeyLogBytes]);
    return keys;
}

}  // namespace rig
