// DOS file services over the test disk: handles (3Ch..46h), directory search
// (4Eh, 4Fh), directories, and critical errors through INT 24h. Calls that
// touch the disk first read or write a sector through the INT 13h vector.
#include <algorithm>
#include <cstring>

#include "dos.h"
#include "impl.h"

namespace testpc {
namespace {

// Answers INT 21h file calls out of an in-memory file system, taking arguments from guest
// registers and writing results back to them. A handle selects a byte in the current PSP's table;
// that byte is an index into dos.sft, whose entry holds path, position, access and reference
// count. One call may take several passes: ReachDisk or StartCritical points EIP at a stub and the
// C++ function returns. The disk stub, and a retry after INT 24h, come back through dos.resume,
// which dispatches the call from the top. State kept between passes lives in dos.calls,
// dos.pendingCritical and dos.prnWritten; searches keep theirs in the caller's DTA and
// dos.searchDirs.
constexpr uint16_t kErrorFileNotFound = 2, kErrorPathNotFound = 3, kErrorTooManyFiles = 4,
                   kErrorAccessDenied = 5, kErrorInvalidHandle = 6, kErrorInvalidAccess = 12,
                   kErrorNoMoreFiles = 18, kErrorFailOnInt24 = 83, kErrorInvalidFunction = 1;

struct DeviceName {
    const char* name;
    OpenFile::Device device;
};
// Compared with the result of BaseName, so entries must be upper case and have no extension. NUL
// maps to Aux: reads return 0 bytes, writes report the full count and store nothing.
constexpr DeviceName kDevices[] = {
    {"CON", OpenFile::Device::Console}, {"PRN", OpenFile::Device::Printer}, {"LPT1", OpenFile::Device::Printer},
    {"AUX", OpenFile::Device::Aux},     {"COM1", OpenFile::Device::Aux},    {"NUL", OpenFile::Device::Aux},
};

// Strips drive, directory and extension and raises the case, so "C:\TMP\con.txt" gives "CON" and
// opens the console, as DOS reserves device names in every directory.
std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of("\\/:");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    name = name.substr(0, name.find('.'));
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// "NAME.EXT" or a pattern to the 11 characters of a directory entry ('*' becomes '?'s).
std::string FcbForm(const std::string& name) {
    std::string out(11, ' ');
    size_t dot = name.find('.');
    // The dots here are the name itself; splitting at the first one would leave an empty base and
    // lose them.
    if (name == "." || name == "..") {
        out.replace(0, name.size(), name);
        return out;
    }
    std::string base = name.substr(0, dot), ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    auto fill = [&](const std::string& part, size_t at, size_t width) {
        for (size_t i = 0; i < width; ++i) {
            if (i >= part.size()) break;
            if (part[i] == '*') {
                for (size_t j = i; j < width; ++j) out[at + j] = '?';
                break;
            }
            out[at + i] = char(std::toupper(static_cast<unsigned char>(part[i])));
        }
    };
    fill(base, 0, 8);
    fill(ext, 8, 3);
    return out;
}

// Both strings must be 11-character results of FcbForm. '?' also matches the padding blanks, which
// is how "*.*" finds short names and names without an extension.
bool FcbMatch(const std::string& pattern, const std::string& name) {
    for (size_t i = 0; i < 11; ++i)
        if (pattern[i] != '?' && pattern[i] != name[i]) return false;
    return true;
}

}  // namespace

// Resolves a relative name against the current directory. Callers must test for an empty result
// before using the path; they answer it with error 3.
std::optional<std::string> Machine::Impl::DosPath(const std::string& name) const {
    return FileSystem::Canonical(name, dos.currentDir);
}

// Follows a handle through the table at offset 18h of the current PSP, so function 50h also
// switches which handles are valid. Handles from 20 up are refused first, because the byte after
// the table belongs to the environment segment at 2Ch. With the table BuildPsp writes, handle 4
// gives index 2, PRN.
int Machine::Impl::SftOf(uint16_t handle) const {
    if (handle >= 20) return -1;
    uint8_t s = Rb(Lin(dos.currentPsp, 0x18) + handle);
    // 0..2: CON, AUX, PRN stay open.
    if (s == 0xFF || s >= dos.sft.size() || (s > 2 && dos.sft[s].refs <= 0)) return -1;
    return s;
}

// Takes the lowest free table slot and counts one more reference on the entry. On -1 nothing has
// changed, so an entry fresh from NewSft still has no references and stays free for the next open.
int Machine::Impl::NewHandle(int sftIndex) {
    for (uint16_t h = 0; h < 20; ++h) {
        uint32_t at = Lin(dos.currentPsp, 0x18) + h;
        if (Rb(at) == 0xFF) {
            Wb(at, uint8_t(sftIndex));
            ++dos.sft[size_t(sftIndex)].refs;
            return h;
        }
    }
    return -1;
}

// Finds an entry without references, leaving 0..2 to the standard devices. This does not reserve
// it: it counts as taken only once NewHandle raises refs. The push_back can move the vector, so
// references into dos.sft must not be held across this call.
static int NewSft(std::vector<OpenFile>& sft) {
    for (size_t i = 3; i < sft.size(); ++i)
        if (sft[i].refs <= 0) return int(i);
    sft.push_back({});
    return int(sft.size() - 1);
}

// Returns true if an error was started; the caller must then return at once, since the answer
// arrives later through one of the callbacks. A mark on the file counts only for data access
// (read, write) and goes before the mark on the drive. A positive count is used up by one per
// error: with times = 2 two attempts fail and the third goes through. Zero means spent, and a
// negative count never runs out.
bool Machine::Impl::RaiseCritical(const std::string& path, bool write, std::function<void()> ignore,
                                  std::function<void()> fail, bool dataAccess) {
    CriticalMark* mark = nullptr;
    auto file = dos.failingFiles.find(path);
    if (dataAccess && file != dos.failingFiles.end() && file->second.failure.times != 0) mark = &file->second;
    auto drive = dos.failingDrives.find('C');
    if (!mark && drive != dos.failingDrives.end() && drive->second.failure.times != 0) mark = &drive->second;
    if (!mark) return false;
    if (mark->failure.times > 0) --mark->failure.times;
    // Data area of drive C: (AL = 2).
    StartCritical(uint16_t((0x06 | (write ? 1 : 0)) << 8 | 2), mark->failure.errorCode, kDeviceHeader,
                  std::move(ignore), std::move(fail));
    return true;
}

// Parks the current call and diverts the CPU to the INT 24h stub. The callbacks run after the
// calling C++ function has returned, so they must capture values, not references to its locals.
void Machine::Impl::StartCritical(uint16_t ax, uint8_t errorCode, uint16_t header, std::function<void()> ignore,
                                  std::function<void()> fail) {
    ++dos.criticalErrors;
    uint8_t allowed = cfg.dosMajor >= 3 ? 0x38 : 0x30;  // fail (DOS 3+), retry, ignore
    dos.pendingCritical.active = true;
    // Must be taken before the pushes and register changes below: CriticalAnswered restores it,
    // which also drops everything pushed here from the stack.
    dos.pendingCritical.caller = Snapshot();
    dos.pendingCritical.allowed = allowed;
    dos.pendingCritical.onIgnore = std::move(ignore);
    dos.pendingCritical.onFail = std::move(fail);
    // As DOS does: back on the caller's stack, which holds the registers of
    // the call (AX on top ... ES) above the call's own INT 21h frame; DS and
    // ES are DOS's; InDOS is lowered and the critical-error flag raised
    // while the handler runs.
    const CpuRegisters& e = dos.calls.empty() ? dos.pendingCritical.caller : dos.calls.back().entry;
    for (uint32_t r : {uint32_t(e.es), uint32_t(e.ds), e.ebp, e.edi, e.esi, e.edx, e.ecx, e.ebx, e.eax})
        Push(uint16_t(r));
    // Adds the allowed answers to AH. A disk read on DOS 3 gives 0602h | 3800h = 3E02h, a write
    // 3F02h; the printer's 8100h becomes B900h.
    SetAX(uint16_t(ax | (allowed << 8)));
    SetDI(errorCode);
    SetBP(kDosSegment);
    SetSI(header);
    SetSeg(UC_X86_REG_DS, kDosSegment);
    SetSeg(UC_X86_REG_ES, kDosSegment);
    Wb(Lin(kDosSegment, dos.critOffset), 1);
    const uint32_t indos = Lin(kDosSegment, dos.indosOffset);
    Wb(indos, uint8_t(Rb(indos) - 1));
    W(UC_X86_REG_EIP, dos.critCall);
}

// Runs when the INT 24h handler has returned with its answer in AL: 0 ignore, 1 retry, 2 abort, 3
// fail. AL has to be read before Restore overwrites it, and the pending state is moved out and
// cleared first because Terminate resets it as well.
void Machine::Impl::CriticalAnswered() {
    uint8_t answer = al();
    PendingCritical p = std::move(dos.pendingCritical);
    dos.pendingCritical = {};
    Wb(Lin(kDosSegment, dos.critOffset), 0);
    // Undoes the decrement of StartCritical, so the count is again what the exit stub expects to
    // lower: 1 in the call, 0 in the handler, 1 here, 0 after the call.
    const uint32_t indos = Lin(kDosSegment, dos.indosOffset);
    Wb(indos, uint8_t(Rb(indos) + 1));
    if (!p.active) {
        FaultHere("INT 24h returned with no critical error pending");
        return;
    }
    // Answers the call does not allow: ignore becomes fail, fail becomes abort.
    if (answer == 0 && !(p.allowed & 0x20)) answer = 3;
    if (answer == 1 && !(p.allowed & 0x10)) answer = 3;
    // Has to come last, so that an ignore or retry turned into fail above is tested too. On DOS 2,
    // where allowed is 30h, an answer of 3 ends the program.
    if (answer == 3 && !(p.allowed & 0x08)) answer = 2;
    // Brings back CS:IP and the stack of the parked call. After ignore or fail the CPU thus goes
    // on behind the trap and the call ends normally, unless the callback sets EIP itself.
    Restore(p.caller);
    switch (answer) {
        case 0: p.onIgnore(); break;
        case 1:
            if (!dos.calls.empty()) dos.calls.back().diskDone = false;  // the disk is asked again
            W(UC_X86_REG_EIP, dos.resume);
            break;
        case 3: p.onFail(); break;
        // Exit type 2 is what function 4Dh then reports in AH, so the parent can tell an abort
        // from a normal end.
        default: Terminate(0, 2, std::nullopt); break;
    }
}

// Keeps a finished call inside DOS until dosCallTicks have passed: at tick 100 with a setting of
// 5, the busy loop lets go at tick 105. The check on CS:IP limits this to calls about to end; one
// that has been diverted, for instance to INT 24h, keeps its new EIP.
void Machine::Impl::SlowDisk() {
    if (cfg.dosCallTicks == 0 || cs() != kDosSegment || (ip() != dos.afterTrap && ip() != dos.resumeNext)) return;
    dos.busyUntil = timer.ticks + cfg.dosCallTicks;
    W(UC_X86_REG_EIP, dos.busyLoop);
}

// Each case may be run again from the top after a disk access, a key wait or a retry. Whatever
// stands before ReachDisk, RaiseCritical or LineEdit must therefore be repeatable, and changes to
// files, positions and handles come after them. The guest registers are read anew on each pass.
void Machine::Impl::DosFileFunction(uint8_t function) {
    auto fail = [this](uint16_t error) { DosReturn(true, error); };
    auto failCritical = [this] { DosReturn(true, kErrorFailOnInt24); };
    switch (function) {
        case 0x3C:
        case 0x3D: {
            std::string name = ReadAsciiz(ds(), dx());
            // Devices are tried before the path is checked, so they open even with a directory
            // that does not exist, and without touching the disk.
            for (auto& d : kDevices)
                if (BaseName(name) == d.name) {
                    int s = NewSft(dos.sft);
                    dos.sft[size_t(s)] = {d.name, 0, 2, 0, d.device};
                    int h = NewHandle(s);
                    if (h < 0) return fail(kErrorTooManyFiles);
                    return DosReturn(false, uint16_t(h));
                }
            auto path = DosPath(name);
            if (!path || *path == "\\") return fail(kErrorPathNotFound);
            std::string parent = path->substr(0, path->rfind('\\'));
            if (!fs.IsDirectory(parent.empty() ? "\\" : parent)) return fail(kErrorPathNotFound);
            if (ReachDisk(function == 0x3C)) return;
            // Only a mark on the drive can fail here; a marked file still opens and fails on its
            // first read or write. Ignore is handled like fail, as there would be no handle to
            // return.
            if (RaiseCritical(*path, function == 0x3C, failCritical, failCritical, false)) return;
            FileEntry* e = fs.Find(*path);
            // Keeps the access code and drops the sharing bits: AL = 42h gives 2, read and write.
            // Codes 3 to 7 are refused below with error 12.
            uint8_t access = function == 0x3C ? 2 : (al() & 7);
            if (function == 0x3C) {
                if (e && (e->attributes & (attr::kReadOnly | attr::kDirectory | attr::kVolume)))
                    return fail(kErrorAccessDenied);
                fs.AddFile(*path, std::vector<uint8_t>{}, uint8_t((cx() & 0x27) | attr::kArchive));
            } else {
                if (access > 2) return fail(kErrorInvalidAccess);
                if (!e) return fail(kErrorFileNotFound);
                if (e->attributes & (attr::kDirectory | attr::kVolume)) return fail(kErrorAccessDenied);
                if (access != 0 && (e->attributes & attr::kReadOnly)) return fail(kErrorAccessDenied);
            }
            // The entry starts with no references; NewHandle adds the first.
            int s = NewSft(dos.sft);
            dos.sft[size_t(s)] = {*path, 0, access, 0, OpenFile::Device::None};
            int h = NewHandle(s);
            if (h < 0) return fail(kErrorTooManyFiles);
            DosReturn(false, uint16_t(h));
            return SlowDisk();
        }
        case 0x3E: {
            int s = SftOf(bx());
            if (s < 0) return fail(kErrorInvalidHandle);
            Wb(Lin(dos.currentPsp, 0x18) + bx(), 0xFF);
            // Duplicated handles share the entry, so it is cleared only with the last of them.
            // Entries 0..2 are kept even at zero, since SftOf accepts them without references.
            if (--dos.sft[size_t(s)].refs <= 0 && s > 2) dos.sft[size_t(s)] = OpenFile{};
            return DosReturn(false);
        }
        case 0x3F: {
            int s = SftOf(bx());
            if (s < 0) return fail(kErrorInvalidHandle);
            OpenFile& f = dos.sft[size_t(s)];
            if (f.access == 1) return fail(kErrorAccessDenied);
            const uint16_t count = cx();
            const uint32_t to = Lin(ds(), dx());
            if (f.device == OpenFile::Device::Console) {
                // A typed line is kept with its CR LF and handed out over as many reads as it
                // takes: "AB" read with CX = 3 gives A, B, CR and leaves LF for the next call.
                // LineEdit returning false means the line is not complete yet; the call is run
                // again later.
                if (dos.stdinPending.empty()) {
                    std::string line;
                    if (!LineEdit(128, line)) return;
                    DosOutput('\n');
                    dos.stdinPending = line + "\r\n";
                }
                uint16_t n = uint16_t(std::min<size_t>(count, dos.stdinPending.size()));
                for (uint16_t i = 0; i < n; ++i) Wb(to + i, uint8_t(dos.stdinPending[i]));
                dos.stdinPending.erase(0, n);
                return DosReturn(false, n);
            }
            // AUX, PRN and NUL have no input: 0 bytes read means end of file to the caller.
            if (f.device != OpenFile::Device::None) return DosReturn(false, 0);
            if (ReachDisk(false)) return;
            std::string path = f.path;
            // Ignore reports all CX bytes as read, though the buffer and the file position stay as
            // they were.
            if (RaiseCritical(path, false, [this, count] { DosReturn(false, count); }, failCritical, true)) return;
            // The handle holds a path, not a pointer, so the entry is looked up on every access. A
            // file deleted while open ends in the error below.
            FileEntry* e = fs.Find(path);
            if (!e) return fail(kErrorAccessDenied);
            // The first test also keeps the unsigned subtraction from wrapping when a seek went
            // past the end. With 100 bytes of data, position 90 and CX = 32, n is 10.
            uint32_t n = f.position >= e->data.size() ? 0 : std::min<uint32_t>(count, uint32_t(e->data.size() - f.position));
            for (uint32_t i = 0; i < n; ++i) Wb(to + i, e->data[f.position + i]);
            DropCode(to, to + n);
            f.position += n;
            DosReturn(false, uint16_t(n));
            return SlowDisk();
        }
        case 0x40: {
            int s = SftOf(bx());
            if (s < 0) return fail(kErrorInvalidHandle);
            OpenFile& f = dos.sft[size_t(s)];
            if (f.access == 0) return fail(kErrorAccessDenied);
            const uint16_t count = cx();
            const uint32_t from = Lin(ds(), dx());
            if (f.device == OpenFile::Device::Console) {
                for (uint16_t i = 0; i < count; ++i) DosOutput(Rb(from + i));
                return DosReturn(false, count);
            }
            // Without prnFollowsPrinterStatus the printer cannot fail, so the text is taken in one
            // go.
            if (f.device == OpenFile::Device::Printer && !cfg.prnFollowsPrinterStatus) {
                for (uint16_t i = 0; i < count; ++i) dos.prnText += char(Rb(from + i));
                return DosReturn(false, count);
            }
            if (f.device == OpenFile::Device::Printer) {
                // PRN prints through the printer BIOS, character by character. A printer
                // error goes to INT 24h; the call is then parked with DX:CX moved to the
                // failed character, so a retry goes on from there (prnWritten counts what
                // was printed before) and ignore drops that one character.
                for (uint16_t i = 0; i < count; ++i) {
                    uint8_t ch = Rb(from + i);
                    uint8_t status = printer.NextStatus();
                    printer.log.push_back({0, 0, ch, status});
                    if (!(status & 0x29)) {
                        dos.prnText += char(ch);
                        continue;
                    }
                    // Paper out wins over time-out, which wins over an I/O error. The codes index
                    // the shell's message texts: 9 out of paper, 2 not ready, 0Ah write fault.
                    uint8_t error = (status & 0x20) ? 0x09 : (status & 0x01) ? 0x02 : 0x0A;
                    // With 5 characters at DX = 100h and the third failing, i is 2: DX = 102h, CX
                    // = 3, prnWritten = 2. This must precede StartCritical, whose snapshot is what
                    // a retry resumes with.
                    SetDX(uint16_t(dx() + i));
                    SetCX(uint16_t(count - i));
                    dos.prnWritten = uint16_t(dos.prnWritten + i);
                    StartCritical(0x8100, error, kPrnHeader,
                                  [this] {
                                      // Continuing the example, ignore gives DX = 103h, CX = 2 and
                                      // prnWritten = 3. The dropped character is counted, so the
                                      // call still reports 5 at the end.
                                      SetDX(uint16_t(dx() + 1));
                                      SetCX(uint16_t(cx() - 1));
                                      ++dos.prnWritten;
                                      W(UC_X86_REG_EIP, dos.resume);
                                  },
                                  [this] {
                                      // Gives the caller back its original DX and CX, here 102h -
                                      // 2 and 3 + 2. prnWritten must return to 0, or the next
                                      // write to PRN would start with a stale count.
                                      SetDX(uint16_t(dx() - dos.prnWritten));
                                      SetCX(uint16_t(cx() + dos.prnWritten));
                                      dos.prnWritten = 0;
                                      DosReturn(true, kErrorFailOnInt24);
                                  });
                    return;
                }
                // The count of this pass plus those of earlier ones is the caller's original CX,
                // which goes back into CX and AX.
                uint16_t total = uint16_t(dos.prnWritten + count);
                SetDX(uint16_t(dx() - dos.prnWritten));
                SetCX(total);
                dos.prnWritten = 0;
                return DosReturn(false, total);
            }
            if (f.device != OpenFile::Device::None) return DosReturn(false, count);
            if (ReachDisk(true)) return;
            std::string path = f.path;
            if (RaiseCritical(path, true, [this, count] { DosReturn(false, count); }, failCritical, true)) return;
            FileEntry* e = fs.Find(path);
            if (!e) return fail(kErrorAccessDenied);
            // A write of 0 bytes sets the file's length to the current position, cutting or
            // extending it, as DOS defines.
            if (count == 0) {
                e->data.resize(f.position);
            } else {
                // Grows the file only when the write passes its end. A gap left by a seek reads as
                // zeros: 10 bytes of data, position 20 and 5 bytes written give a length of 25
                // with zeros in 10..19.
                if (e->data.size() < f.position + count) e->data.resize(f.position + count);
                for (uint16_t i = 0; i < count; ++i) e->data[f.position + i] = Rb(from + i);
                f.position += count;
            }
            e->attributes |= attr::kArchive;
            DosReturn(false, count);
            return SlowDisk();
        }
        case 0x41: {
            auto path = DosPath(ReadAsciiz(ds(), dx()));
            if (!path) return fail(kErrorPathNotFound);
            if (ReachDisk(true)) return;
            if (RaiseCritical(*path, true, failCritical, failCritical, false)) return;
            FileEntry* e = fs.Find(*path);
            if (!e) return fail(kErrorFileNotFound);
            if (e->attributes & (attr::kReadOnly | attr::kDirectory | attr::kVolume)) return fail(kErrorAccessDenied);
            fs.Remove(*path);
            DosReturn(false);
            return SlowDisk();
        }
        case 0x42: {
            int s = SftOf(bx());
            if (s < 0) return fail(kErrorInvalidHandle);
            if (al() > 2) return fail(kErrorInvalidFunction);
            OpenFile& f = dos.sft[size_t(s)];
            int64_t base = 0;
            if (al() == 1) base = f.position;
            if (al() == 2 && f.device == OpenFile::Device::None) {
                FileEntry* e = fs.Find(f.path);
                base = e ? int64_t(e->data.size()) : 0;
            }
            // CX:DX is a signed distance: FFFF:FFFC from the end (AL = 2) of a 100-byte file gives
            // position 96. Devices stay at 0.
            int32_t offset = int32_t(uint32_t(cx()) << 16 | dx());
            f.position = f.device == OpenFile::Device::None ? uint32_t(base + offset) : 0;
            SetDX(uint16_t(f.position >> 16));
            DosReturn(false, uint16_t(f.position));
            return SlowDisk();
        }
        case 0x43: {
            auto path = DosPath(ReadAsciiz(ds(), dx()));
            FileEntry* e = path ? fs.Find(*path) : nullptr;
            if (!e) return fail(path ? kErrorFileNotFound : kErrorPathNotFound);
            if (al() == 0) {
                SetCX(e->attributes);
                return DosReturn(false);
            }
            if (al() == 1) {
                // The directory and label bits are kept from the entry and masked out of CX, so a
                // program cannot turn a file into a directory or back.
                e->attributes = uint8_t((e->attributes & (attr::kDirectory | attr::kVolume)) | (cx() & 0x27));
                return DosReturn(false);
            }
            return fail(kErrorInvalidFunction);
        }
        case 0x44: {
            int s = SftOf(bx());
            uint8_t sub = al();
            // Subfunctions 08h and 09h take a drive in BL, not a handle, so they are answered
            // before the handle is checked.
            if (sub == 0x08) return DosReturn(false, 1);  // fixed disk
            if (sub == 0x09) { SetDX(0); return DosReturn(false); }
            if (s < 0) return fail(kErrorInvalidHandle);
            const OpenFile& f = dos.sft[size_t(s)];
            const bool device = f.device != OpenFile::Device::None;
            if (sub == 0x00) {
                // Bit 7 tells devices from files: it is set in the three device values and clear
                // in 0002h, where the low bits name drive C: (2).
                uint16_t info = f.device == OpenFile::Device::Console ? 0x80D3
                                : f.device == OpenFile::Device::Printer ? 0xA0C0
                                : device ? 0x8084 : 0x0002;
                SetDX(info);
                return DosReturn(false, info);
            }
            if (sub == 0x01) return DosReturn(false);
            if (sub == 0x06) {
                // For a file, ready means that data is left: AL = 00h at or past the end, FFh
                // before it. The console is ready with a key in the BIOS buffer or one already
                // latched by DOS.
                bool ready = f.device == OpenFile::Device::Console ? !bda.KeyBufferEmpty() || dos.keyLatched : true;
                if (f.device == OpenFile::Device::None) {
                    FileEntry* e = fs.Find(f.path);
                    ready = e && f.position < e->data.size();
                }
                SetAL(ready ? 0xFF : 0x00);
                return DosReturn(false);
            }
            if (sub == 0x07) {
                SetAL(0xFF);
                return DosReturn(false);
            }
            return fail(kErrorInvalidFunction);
        }
        case 0x45:
        case 0x46: {
            int s = SftOf(bx());
            if (s < 0) return fail(kErrorInvalidHandle);
            if (function == 0x45) {
                // The new handle points to the same entry, so both move one shared file position.
                int h = NewHandle(s);
                if (h < 0) return fail(kErrorTooManyFiles);
                return DosReturn(false, uint16_t(h));
            }
            if (cx() >= 20) return fail(kErrorInvalidHandle);
            int old = SftOf(cx());
            // Whatever the target handle had open is closed first, just as function 3Eh does it; a
            // free target has nothing to close.
            if (old >= 0 && --dos.sft[size_t(old)].refs <= 0 && old > 2) dos.sft[size_t(old)] = OpenFile{};
            Wb(Lin(dos.currentPsp, 0x18) + cx(), uint8_t(s));
            ++dos.sft[size_t(s)].refs;
            return DosReturn(false);
        }
        case 0x47: {
            if (dl() != 0 && dl() != 3) return fail(15);
            // DOS returns the directory without drive and leading backslash: "\GAMES\X" is stored
            // as "GAMES\X", the root as an empty string.
            std::string dir = dos.currentDir == "\\" ? "" : dos.currentDir.substr(1);
            uint32_t to = Lin(ds(), si());
            for (size_t i = 0; i < dir.size(); ++i) Wb(to + uint32_t(i), uint8_t(dir[i]));
            Wb(to + uint32_t(dir.size()), 0);
            return DosReturn(false, 0x0100);
        }
        case 0x3B: {
            auto path = DosPath(ReadAsciiz(ds(), dx()));
            if (!path || !fs.IsDirectory(*path)) return fail(kErrorPathNotFound);
            dos.currentDir = *path;
            return DosReturn(false);
        }
        case 0x4E:
        case 0x4F:
            if (ReachDisk(false)) return;
            // DosFind may divert to INT 24h; SlowDisk then sees a different IP and leaves the call
            // alone.
            DosFind(function == 0x4E);
            return SlowDisk();
        case 0x56: {
            if (ReachDisk(true)) return;
            auto from = DosPath(ReadAsciiz(ds(), dx()));
            auto to = DosPath(ReadAsciiz(es(), di()));
            if (!from || !to) return fail(kErrorPathNotFound);
            FileEntry* e = fs.Find(*from);
            if (!e) return fail(kErrorFileNotFound);
            if (fs.Find(*to)) return fail(kErrorAccessDenied);
            // Copied before Remove, which takes away the entry that e points to.
            FileEntry copy = *e;
            fs.Remove(*from);
            fs.AddFile(*to, copy.data, copy.attributes);
            return DosReturn(false);
        }
        case 0x57: {
            int s = SftOf(bx());
            if (s < 0) return fail(kErrorInvalidHandle);
            const OpenFile& f = dos.sft[size_t(s)];
            FileEntry* e = f.device == OpenFile::Device::None ? fs.Find(f.path) : nullptr;
            if (al() == 0) {
                SetCX(e ? e->time : 0);
                SetDX(e ? e->date : 0);
                return DosReturn(false);
            }
            if (al() == 1) {
                if (e) {
                    e->time = cx();
                    e->date = dx();
                }
                return DosReturn(false);
            }
            return fail(kErrorInvalidFunction);
        }
    }
}

// Finds the next entry that matches and fills the DTA. The search state is in guest memory: drive
// byte at 0, pattern at 1, attribute mask at 12, next index at 13 and directory number at 15.
// Searches with separate DTAs can therefore be interleaved, as long as the program sets the right
// DTA before each find next.
void Machine::Impl::DosFind(bool first) {
    const uint32_t d = Lin(uint16_t(dos.dta >> 16), uint16_t(dos.dta));
    std::string dir, pattern;
    uint8_t mask;
    if (first) {
        std::string spec = ReadAsciiz(ds(), dx());
        size_t slash = spec.find_last_of("\\/:");
        // The separator stays with the directory part, so "C:\*.EXE" searches "C:\" and not the
        // current directory of C:. A bare pattern searches ".".
        std::string dirPart = slash == std::string::npos ? "" : spec.substr(0, slash + 1);
        std::string namePart = slash == std::string::npos ? spec : spec.substr(slash + 1);
        auto canonicalDir = DosPath(dirPart.empty() ? "." : dirPart);
        if (!canonicalDir || !fs.IsDirectory(*canonicalDir) || namePart.empty()) {
            DosReturn(true, kErrorPathNotFound);
            return;
        }
        if (RaiseCritical(*canonicalDir, false, [this] { DosReturn(true, kErrorNoMoreFiles); },
                          [this] { DosReturn(true, kErrorFailOnInt24); }, false))
            return;
        dir = *canonicalDir;
        pattern = FcbForm(namePart);
        mask = cl();
        // The DTA has no room for a path, so it keeps the index into this list. Entries must not
        // be removed or reordered while a program may still hold such an index.
        dos.searchDirs.push_back(dir);
        Wb(d, 3);
        for (uint32_t i = 0; i < 11; ++i) Wb(d + 1 + i, uint8_t(pattern[i]));
        Wb(d + 12, mask);
        Ww(d + 15, uint16_t(dos.searchDirs.size() - 1));
    } else {
        uint16_t id = Rw(d + 15);
        // The program may have reused its DTA since find first; a wrong drive byte or directory
        // number ends the search rather than indexing outside the list.
        if (Rb(d) != 3 || id >= dos.searchDirs.size()) {
            DosReturn(true, kErrorNoMoreFiles);
            return;
        }
        dir = dos.searchDirs[id];
        pattern.assign(11, ' ');
        for (uint32_t i = 0; i < 11; ++i) pattern[i] = char(Rb(d + 1 + i));
        mask = Rb(d + 12);
    }
    const uint16_t index = first ? 0 : Rw(d + 13);
    // Entries in directory order; a subdirectory starts with "." and "..".
    // Pointers, not copies: a search step must not copy every file's data.
    std::vector<std::pair<std::string, const FileEntry*>> entries;
    FileEntry dot;
    dot.attributes = attr::kDirectory;
    if (dir != "\\") {
        entries.push_back({".", &dot});
        entries.push_back({"..", &dot});
    }
    for (auto& [name, entry] : fs.List(dir)) entries.push_back({name, entry});
    for (size_t i = index; i < entries.size(); ++i) {
        const std::string& name = entries[i].first;
        const FileEntry& e = *entries[i].second;
        bool label = e.attributes & attr::kVolume;
        // The volume label shows up only in the root and only if the mask asks for it; a mask of
        // exactly the label bit finds nothing else.
        if (label ? !(mask & attr::kVolume) || dir != "\\" : mask == attr::kVolume) continue;
        // Hidden, system and directory entries need their bit in the mask, each one of them: a
        // hidden system file is skipped if the mask has hidden alone. Read-only and archive never
        // exclude a file.
        if (!label && (e.attributes & (attr::kHidden | attr::kSystem | attr::kDirectory) & ~mask)) continue;
        std::string shown = name;
        if (label) shown.erase(std::remove(shown.begin(), shown.end(), '.'), shown.end());
        if (!FcbMatch(pattern, label ? FcbForm(name.substr(0, std::min<size_t>(name.size(), 12))) : FcbForm(name)) &&
            !(label && pattern == std::string(11, '?')))
            continue;
        // Stores the index after the match: a hit at entry 4 makes find next begin at 5.
        Ww(d + 13, uint16_t(i + 1));
        Wb(d + 0x15, e.attributes);
        Ww(d + 0x16, e.time);
        Ww(d + 0x18, e.date);
        Ww(d + 0x1A, uint16_t(e.data.size()));
        Ww(d + 0x1C, uint16_t(e.data.size() >> 16));
        // Twelve characters at most and a zero; the bytes behind a shorter name are cleared too.
        for (uint32_t k = 0; k < 13; ++k) Wb(d + 0x1E + k, k < shown.size() ? uint8_t(shown[k]) : 0);
        DosReturn(false);
        return;
    }
    // Leaves the index at the end, so another find next on this DTA again answers that there are
    // no more files.
    Ww(d + 13, uint16_t(entries.size()));
    DosReturn(true, kErrorNoMoreFiles);
}

}  // namespace testpc
