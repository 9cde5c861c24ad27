// The DOS kernel's state: the data and code it keeps in its own segment
// (kDosSegment), the calls in progress, processes, open files, console input
// and the critical errors the test asked for.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "testpc/machine.h"

namespace testpc {

constexpr uint16_t kDeviceHeader = 0x0040;  // block device header handed to INT 24h in BP:SI
constexpr uint16_t kPrnHeader = 0x0060;     // character device header of PRN

struct OpenFile {
    std::string path;     // canonical
    uint32_t position = 0;
    uint8_t access = 0;   // 0 read, 1 write, 2 both
    int refs = 0;
    enum class Device { None, Console, Aux, Printer } device = Device::None;
};

struct CriticalMark {
    CriticalFailure failure;
};

// A DOS call parked while INT 24h runs.
struct PendingCritical {
    bool active = false;
    CpuRegisters caller;
    uint8_t allowed = 0;  // AH bits 3..5 of the INT 24h call
    std::function<void()> onIgnore;  // complete the call as if it had worked
    std::function<void()> onFail;    // complete the call as failed (CF=1, AX=error)
};

// DOS keeps one stack for character I/O (01h-0Ch), one for everything
// else and one for critical errors; a call that needs a stack an outer
// call is still using would wreck that call. Some functions need none.
enum class DosStack { None, Io, Disk, Aux };

struct DosCall {
    uint8_t vector = 0x21;        // 21h, or 25h / 26h for absolute disk I/O
    uint8_t function = 0;
    DosStack stack = DosStack::None;
    uint16_t callerCs = 0, callerIp = 0;
    CpuRegisters entry;           // as the caller handed them over
    bool waitingForKey = false;   // in a console wait loop
    bool keyStatusKnown = false;  // INT 16h was asked (01h-0Ch status)
    bool keyReady = false;
    bool diskDone = false;        // the call has been to the disk
    bool diskWrite = false;
};

struct DosState {
    // Flags in the DOS segment.
    uint16_t indosOffset = 0, critOffset = 0;
    // Offsets of the kernel's code in the DOS segment.
    uint16_t entry = 0;          // INT 21h's entry: InDOS raised, a fresh call begins
    uint16_t afterTrap = 0;      // where every call ends (InDOS lowered, iret)
    uint16_t resume = 0;         // the call in progress goes on (after a wait, a retry)
    uint16_t resumeNext = 0;     // after the resume trap: the call ended there
    uint16_t waitLoop = 0;       // console wait loop of 01h-0Ch (idle interrupt, then the key status)
    uint16_t pollLoop = 0;       // the same without the idle interrupt (handle reads of CON)
    uint16_t fetchKey = 0;       // reads the ready key through INT 16h, then resumes
    uint16_t statusCall = 0;     // asks INT 16h whether a key is ready, then resumes
    uint16_t idleCall = 0;       // INT 28h, then resumes
    uint16_t diskCall = 0;       // one sector through INT 13h, then resumes
    uint16_t consoleLoop = 0;    // the wait loop the call in progress idles in
    uint16_t critCall = 0;       // INT 24h call stub
    uint16_t breakCall = 0;      // INT 23h call stub, then the function again
    uint16_t busyLoop = 0;       // a slow disk call's wait
    uint64_t busyUntil = 0;      // tick count at which it ends
    uint16_t promptLoop = 0;     // the simulated prompt's idle loop (in the shell segment)

    std::vector<DosCall> calls;  // calls in progress, innermost last
    uint16_t lastError = 0;

    // Console input.
    uint16_t keyLatch = 0;       // key fetched through INT 16h for a console function
    bool keyLatched = false;
    std::string stdinPending;    // a typed line not yet read through handle 0
    uint8_t pendingExtended = 0; // second byte of an extended key for DOS 06h/07h/08h
    std::string lineInput;       // handle 0 cooked input not yet delivered
    bool breakFlag = false;      // DOS 33h Ctrl-Break checking

    // Processes and memory.
    uint16_t shellPsp = 0;
    uint16_t currentPsp = 0;
    uint32_t dta = 0;            // seg:off packed
    uint8_t returnCode = 0;
    uint8_t exitType = 0;        // 0 normal, 1 Ctrl-C, 2 critical error, 3 resident
    uint16_t firstMcb = 0;
    uint16_t umbMcb = 0;         // first upper memory block, 0 without
    bool loadHigh = false;
    ProgramInfo program;
    bool atPrompt = false;

    // Files and devices.
    std::string currentDir = "\\";
    std::vector<OpenFile> sft;   // index = SFT number
    std::vector<std::string> searchDirs;  // directories of 4Eh searches, by id in the DTA
    std::string stdoutText, prnText;
    uint16_t prnWritten = 0;     // characters of a PRN write already printed before a critical error

    // Critical errors.
    std::map<char, CriticalMark> failingDrives;
    std::map<std::string, CriticalMark> failingFiles;
    int criticalErrors = 0;
    int prompts = 0;             // critical-error prompts the shell's INT 24h handler showed
    PendingCritical pendingCritical;
};

}  // namespace testpc
