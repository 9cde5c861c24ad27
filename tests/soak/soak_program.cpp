// SOAK.EXE: a program that keeps working while pop-ups come and go over it,
// and notices when one leaves anything changed. Round after round it spins
// with every register loaded (soak_spin.S), reads the keys typed to it
// through the BIOS and DOS, writes a screen row, moves the cursor, writes a
// record of SOAK.DAT (a ring of kRingRecords) and reads one back, and checks
// its PSP, DTA, job file table, screen (all rows) and cursor against what
// it set. What it finds goes into SoakStatus (soak_status.h).
//   SOAK        runs until told to stop (by the test, or F10)
//   SOAK W      waits for a key after printing where its status lies
#include "counted_string.h"
#include "hardware.h"
#include "program.h"
#include "soak_status.h"

extern "C" {
soak::Status SoakStatus;
uint16_t SoakSpin(uint32_t seed, uint16_t loops);
}

namespace {
using namespace soak;

constexpr uint16_t kColumns = 80, kRows = 25;
constexpr uint16_t kCells = kColumns * kRows;
constexpr uint16_t kPspHandleTable = 0x18;
constexpr uint16_t kHandleTableBytes = 20;
constexpr uint32_t kRingRecords = 2048;
constexpr uint16_t kReadBackEvery = 16;
constexpr uint16_t kSpinBits = 0x1FFF;  // registers and flags; 2000h the stack words, 80h SP
constexpr uint16_t kStackBits = 0x2080;
constexpr uint16_t kF10 = 0x44;  // scan code: stop
constexpr uint16_t kCursorShape = 0x0407;  // scan lines 4 to 7

uint16_t shadow[kCells];
uint16_t screenSegment;
uint8_t ownDta[128];
uint8_t handleTable[kHandleTableBytes];
uint16_t psp;
uint16_t dosMajor;
uint16_t dataFile;
uint16_t cursorShape;
uint32_t randomState;  // written all the time: kept out of .data, which lies beside code
uint8_t record[kRecordBytes];
uint8_t readBack[kRecordBytes];
char dataFileName[] = "SOAK.DAT";

uint16_t Near(const void* p) { return uint16_t(reinterpret_cast<uintptr_t>(p)); }

uint8_t CommandNow() { return *reinterpret_cast<volatile uint8_t*>(&SoakStatus.command); }
void SetCommand(uint8_t c) { *reinterpret_cast<volatile uint8_t*>(&SoakStatus.command) = c; }
void SetState(uint8_t s) { *reinterpret_cast<volatile uint8_t*>(&SoakStatus.state) = s; }

uint32_t Random() {
    randomState ^= randomState << 13;
    randomState ^= randomState >> 17;
    randomState ^= randomState << 5;
    return randomState;
}

void Mismatch(Check check) {
    if (SoakStatus.mismatches[check] != 0xFFFF) ++SoakStatus.mismatches[check];
    if (SoakStatus.firstMismatchCheck == kChecks) {
        SoakStatus.firstMismatchCheck = check;
        SoakStatus.firstMismatchRound = SoakStatus.rounds;
    }
}

void Hex(uint16_t value) {
    char digits[4];
    for (int i = 3; i >= 0; --i, value >>= 4) digits[i] = "0123456789ABCDEF"[value & 15];
    WriteHandle(1, TextView{digits, 4});
}

void Decimal(uint32_t value) {
    char digits[10];
    uint16_t n = 0;
    do {
        digits[9 - n++] = char('0' + value % 10);
        value /= 10;
    } while (value);
    WriteHandle(1, TextView{digits + 10 - n, n});
}

void LogKey(uint8_t character) {
    SoakStatus.keyLog[SoakStatus.keyCount % kKeyLogBytes] = character;
    ++SoakStatus.keyCount;
}

// A key word as the BIOS gives it; extended keys are commands, not logged.
void TakeKey(uint16_t word) {
    if (uint8_t(word) != 0) {
        LogKey(uint8_t(word));
    } else if (word >> 8 == kF10) {
        SetCommand(kStop);
    }
}

uint16_t BiosReadKey() {
    Registers regs;
    regs.ax = 0x0000;
    CallInterrupt(0x16, regs);
    ++SoakStatus.keysByBios;
    return regs.ax;
}

uint16_t DosReadKey() {
    uint8_t character = CallDos(0x0800).al();
    ++SoakStatus.keysByDos;
    if (character != 0) return character;
    return uint16_t(CallDos(0x0800).al() << 8);
}

// Whatever is typed, half the rounds through each door.
void ReadTypedKeys() {
    for (;;) {
        if (SoakStatus.rounds & 1) {
            Registers regs;
            regs.ax = 0x0100;
            CallInterrupt(0x16, regs);
            if (regs.Zero()) return;
            TakeKey(BiosReadKey());
        } else {
            if (CallDos(0x0B00).al() == 0) return;
            TakeKey(DosReadKey());
        }
    }
}

void WaitInRead(uint8_t command) {
    // Below this the read's own calls and the handlers' frames come and go.
    volatile uint8_t mark = 0;
    SoakStatus.readerStack = Near(const_cast<uint8_t*>(&mark));
    SetState(command == kBlockBios ? kBlockedBios : kBlockedDos);
    uint16_t key = command == kBlockBios ? BiosReadKey() : DosReadKey();
    if (CommandNow() == command) SetCommand(kRun);
    SetState(kWorking);
    TakeKey(key);
}

void Spin() {
    uint16_t bits = SoakSpin(Random(), uint16_t(200 + Random() % 3000));
    if (bits) SoakStatus.spinMismatchBits = bits;
    if (bits & kSpinBits) Mismatch(kRegisters);
    if (bits & kStackBits) Mismatch(kStack);
}

void WriteRow(uint32_t round) {
    uint16_t row = uint16_t(round % kRows);
    uint8_t attribute = uint8_t(((round / kRows) % 7 + 1) << 4 | (round % 15 + 1));
    for (uint16_t column = 0; column < kColumns; ++column) {
        uint16_t cell = HighLow(attribute, uint8_t('!' + (round + column) % 90));
        uint16_t at = uint16_t(row * kColumns + column);
        PokeWord(screenSegment, uint16_t(at * 2), cell);
        shadow[at] = cell;
    }
}

void CheckScreen() {
    for (uint16_t at = 0; at < kCells; ++at)
        if (PeekWord(screenSegment, uint16_t(at * 2)) != shadow[at]) {
            Mismatch(kScreen);
            return;
        }
}

uint16_t cursorPlace;

void MoveCursor(uint32_t round) {
    cursorPlace = HighLow(uint8_t(round % kRows), uint8_t((round * 7) % kColumns));
    Registers regs;
    regs.ax = 0x0200;
    regs.bx = 0;
    regs.dx = cursorPlace;
    CallInterrupt(0x10, regs);
}

void CheckCursor() {
    Registers regs;
    regs.ax = 0x0300;
    regs.bx = 0;
    CallInterrupt(0x10, regs);
    if (regs.dx != cursorPlace || regs.cx != cursorShape) Mismatch(kCursor);
}

uint32_t Seek(uint8_t how, uint32_t to) {
    Registers regs = CallDos(uint16_t(0x4200 | how), dataFile, uint16_t(to >> 16), uint16_t(to));
    if (regs.Carry()) return 0xFFFFFFFF;
    return uint32_t(regs.dx) << 16 | regs.ax;
}

bool Transfer(uint16_t function, uint8_t* bytes) {
    Registers regs = CallDos(function, dataFile, kRecordBytes, Near(bytes));
    return !regs.Carry() && regs.ax == kRecordBytes;
}

// Record n lives in slot n % kRingRecords.
void WriteRecord(uint32_t n) {
    uint32_t slot = n % kRingRecords;
    RecordBytes(n, record);
    if (Seek(0, slot * kRecordBytes) != slot * kRecordBytes || !Transfer(0x4000, record) ||
        Seek(1, 0) != (slot + 1) * kRecordBytes) {
        Mismatch(kFile);
        return;
    }
    SoakStatus.records = n + 1;
}

// The newest record that went into an earlier slot must still be there.
void ReadOneBack(uint32_t written) {
    uint32_t filled = written < kRingRecords ? written : kRingRecords;
    uint32_t slot = Random() % filled;
    uint32_t newest = written - 1;
    uint32_t n = newest - (newest % kRingRecords + kRingRecords - slot) % kRingRecords;
    RecordBytes(n, record);
    if (Seek(0, slot * kRecordBytes) != slot * kRecordBytes || !Transfer(0x3F00, readBack)) {
        Mismatch(kFile);
        return;
    }
    for (uint16_t i = 0; i < kRecordBytes; ++i)
        if (readBack[i] != record[i]) {
            Mismatch(kFile);
            return;
        }
}

void CheckProcess() {
    if (CallDos(0x5100).bx != psp) Mismatch(kPsp);
    if (dosMajor >= 3 && CallDos(0x6200).bx != psp) Mismatch(kPsp);
    Registers dta = CallDos(0x2F00);
    if (dta.es != DataSegment() || dta.bx != Near(ownDta)) Mismatch(kDta);
    for (uint16_t i = 0; i < kHandleTableBytes; ++i)
        if (PeekByte(psp, uint16_t(kPspHandleTable + i)) != handleTable[i]) {
            Mismatch(kHandles);
            return;
        }
}

void Round() {
    const uint32_t round = SoakStatus.rounds;
    Spin();
    ReadTypedKeys();
    uint8_t command = CommandNow();
    if (command == kBlockBios || command == kBlockDos) WaitInRead(command);
    WriteRow(round);
    MoveCursor(round);
    WriteRecord(round);
    if (round % kReadBackEvery == kReadBackEvery - 1) ReadOneBack(round + 1);
    CheckScreen();
    CheckCursor();
    CheckProcess();
    ++SoakStatus.rounds;
}

// Every slot read back at the end, against the newest record written there.
bool FileIsRight() {
    Registers regs = CallDos(0x3D00, 0, 0, Near(dataFileName));
    if (regs.Carry()) return false;
    dataFile = regs.ax;
    uint32_t written = SoakStatus.records;
    uint32_t filled = written < kRingRecords ? written : kRingRecords;
    bool right = Seek(2, 0) == filled * kRecordBytes && Seek(0, 0) == 0;
    for (uint32_t slot = 0; right && slot < filled; ++slot) {
        uint32_t newest = written - 1;
        RecordBytes(newest - (newest % kRingRecords + kRingRecords - slot) % kRingRecords, record);
        right = Transfer(0x3F00, readBack);
        for (uint16_t i = 0; right && i < kRecordBytes; ++i) right = readBack[i] == record[i];
    }
    CallDos(0x3E00, dataFile);
    return right;
}

void Start() {
    SoakStatus.magic[0] = 'S';
    SoakStatus.magic[1] = 'O';
    SoakStatus.magic[2] = 'A';
    SoakStatus.magic[3] = 'K';
    SoakStatus.firstMismatchCheck = kChecks;
    randomState = 0x1234567;
    psp = ProgramPsp();
    dosMajor = CallDos(0x3000).al();
    Registers lists = CallDos(0x5200);
    SoakStatus.firstMcb = PeekWord(lists.es, uint16_t(lists.bx - 2));
    CallDos(0x1A00, 0, 0, Near(ownDta));
    screenSegment = PeekByte(0x40, 0x63) == 0xB4 ? 0xB000 : 0xB800;
    Registers regs;
    // A shape of its own, so that a pop-up that leaves the BIOS default shows.
    regs = Registers{};
    regs.ax = 0x0100;
    regs.cx = kCursorShape;
    CallInterrupt(0x10, regs);
    cursorShape = kCursorShape;
    for (uint32_t row = 0; row < kRows; ++row) WriteRow(row);
}
}  // namespace

extern "C" int ProgramMain() {
    Start();
    WriteHandle(1, Literal("SOAK STATUS="));
    Hex(DataSegment());
    WriteHandle(1, Literal(":"));
    Hex(Near(&SoakStatus));
    WriteHandle(1, Literal("\r\n"));
    Registers created = CallDos(0x3C00, 0, 0, Near(dataFileName));
    if (created.Carry()) {
        WriteHandle(1, Literal("SOAK cannot create SOAK.DAT\r\n"));
        return 2;
    }
    dataFile = created.ax;
    for (uint16_t i = 0; i < kHandleTableBytes; ++i)
        handleTable[i] = PeekByte(psp, uint16_t(kPspHandleTable + i));
    TextView tail = CommandTail();
    for (uint16_t i = 0; i < tail.length; ++i)
        if (tail[i] == 'W' || tail[i] == 'w') CallDos(0x0800);
    for (uint32_t row = 0; row < kRows; ++row) WriteRow(row);

    while (CommandNow() != kStop) Round();

    CallDos(0x3E00, dataFile);
    bool fileRight = FileIsRight();
    uint32_t mismatches = 0;
    for (uint16_t check = 0; check < kChecks; ++check) mismatches += SoakStatus.mismatches[check];
    SetState(kStopped);
    WriteHandle(1, Literal("\r\nSOAK END rounds="));
    Decimal(SoakStatus.rounds);
    WriteHandle(1, Literal(" records="));
    Decimal(SoakStatus.records);
    WriteHandle(1, Literal(" keys="));
    Decimal(SoakStatus.keyCount);
    WriteHandle(1, Literal(" mismatches="));
    Decimal(mismatches);
    WriteHandle(1, fileRight ? Literal(" file=ok\r\n") : Literal(" file=bad\r\n"));
    return mismatches == 0 && fileRight ? 0 : 1;
}
