// What the soak program tells its test, in a block of its own data whose
// address it prints at start ("SOAK STATUS=ssss:oooo"). Shared by the DOS
// program and the host tests, which read the block from guest memory.
#pragma once
#include <stdint.h>

namespace soak {

// Written by the test (or, on a real machine, chosen with F-keys).
enum Command : uint8_t {
    kRun = 0,
    kHold = 1,       // spin with known registers until the command changes
    kStop = 2,       // close and check the file, print the summary, end
    kBlockBios = 3,  // wait for one key in INT 16h function 00h
    kBlockDos = 4,   // wait for one key in DOS function 08h
};

// What the program is doing, as it reports it.
enum State : uint8_t { kWorking = 0, kHeld = 1, kStopped = 2, kBlockedBios = 3, kBlockedDos = 4 };

// The program's own checks, each counted when it finds a difference.
enum Check : uint8_t {
    kRegisters,  // a general, segment or flags register changed under the spin
    kStack,      // the words pushed before the spin, or SP
    kPsp,        // DOS 51h (and 62h) no longer name the program's PSP
    kDta,        // DOS 2Fh no longer gives the program's DTA
    kHandles,    // the program's job file table changed
    kFile,       // the file position or a record read back was wrong
    kScreen,     // a cell of the screen differs from what the program wrote
    kCursor,     // the cursor is not where the program put it, or changed shape
    kChecks
};

constexpr uint16_t kKeyLogBytes = 512;
constexpr uint16_t kRecordBytes = 16;
constexpr char kDataFile[] = "SOAK.DAT";

struct Status {
    char magic[4];     // "SOAK"
    uint8_t command;
    uint8_t state;
    uint16_t spinMismatchBits;  // the spin's last complaint: bit per register
    uint32_t rounds;
    uint32_t records;           // records written to the file
    uint16_t mismatches[kChecks];
    uint32_t firstMismatchRound;
    uint16_t firstMismatchCheck;  // kChecks: none yet
    uint16_t keyCount;            // keys read so far, by BIOS or DOS
    uint16_t keysByBios;
    uint16_t keysByDos;
    uint16_t firstMcb;            // from DOS 52h, for the test's walk of the memory chain
    uint16_t readerStack;         // in a blocked read: its stack from here up is the program's own
    uint8_t keyLog[kKeyLogBytes];  // key n (its character) at n % kKeyLogBytes
};

// The spin (soak_spin.S) addresses these two by their offsets.
static_assert(__builtin_offsetof(Status, command) == 4);
static_assert(__builtin_offsetof(Status, state) == 5);
static_assert(__builtin_offsetof(Status, rounds) == 8);
static_assert(sizeof(Status) == 48 + kKeyLogBytes);

// The record the program writes as number n: its number and a pattern,
// so that a lost, doubled or misplaced write shows.
inline void RecordBytes(uint32_t n, uint8_t (&out)[kRecordBytes]) {
    for (uint16_t i = 0; i < kRecordBytes; ++i) out[i] = uint8_t((n >> (8 * (i % 4))) ^ (i * 37) ^ 0x5A);
}

}  // namespace soak
