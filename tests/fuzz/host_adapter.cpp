/*
 * Plays the PC hardware for the kit's writers: port accesses go to register arrays, memory
 * accesses arrive as segment and offset. Out merely records a value; its effect is judged when
 * Poke or Copy calls Prepare, which turns the registers into a map mask or bank for the video
 * model and aborts on a state it does not accept. These functions share the one global adapter,
 * which Attach resets and points at a model, so Attach has to come before any write to video
 * memory. The program's own memory is the separate arena, whose accessible part ProgramArea sets.
 */
#include "host_adapter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sanitizer/asan_interface.h>

#include "host/hardware.h"

namespace hostadapter {

namespace {
constexpr uint16_t kSequencerIndex = 0x3C4, kSequencerData = 0x3C5;
constexpr uint16_t kGraphicsIndex = 0x3CE, kGraphicsData = 0x3CF;
constexpr uint16_t kMiscWrite = 0x3C2, kMiscRead = 0x3CC, kTsengSegment = 0x3CD;
constexpr uint8_t kSeqMapMask = 0x02, kSeqVideo7Extensions = 0x06, kSeqVideo7Bank0 = 0xF9,
                  kSeqVideo7BankHigh = 0xF6;
constexpr uint8_t kGcEnableSetReset = 0x01, kGcDataRotate = 0x03, kGcMode = 0x05, kGcBitMask = 0x08,
                  kGcParadiseBank = 0x09, kGcParadiseLock = 0x0F;
constexpr uint8_t kVideo7Enabled = 0xEA, kParadiseUnlocked = 0x05;
constexpr uint8_t kEt3000Window64K = 0x40;

struct Adapter {
    fuzzkit::GuardedVideo* video = nullptr;
    const fuzzkit::VideoShape* shape = nullptr;
    Chip chip = Chip::None;
    uint8_t seqIndex = 0, gcIndex = 0;
    uint8_t seq[256] = {};
    uint8_t gc[256] = {};
    uint8_t misc = 0x63;
    uint8_t tseng = 0;
};
Adapter adapter;

// With 64 KB alignment the low 16 bits of an address in the arena equal its offset in the
// program's segment.
alignas(0x10000) uint8_t arena[0x10000];

[[noreturn]] void Fault(const char* what, unsigned a = 0, unsigned b = 0) {
    std::fprintf(stderr, "host adapter: %s (%Xh, %Xh)\n", what, a, b);
    std::abort();
}

// The registers in effect at a write into video memory.
void Prepare() {
    // Runs just before the model is written, so states passed through between two port writes are
    // not judged. It reads shape without a null check and relies on Attach having run.
    const fuzzkit::VideoShape& shape = *adapter.shape;
    if (shape.layout == fuzzkit::Layout::Planar) {
        if ((adapter.gc[kGcMode] & 3) != 0) Fault("planar write in write mode", adapter.gc[kGcMode]);
        if (adapter.gc[kGcBitMask] != 0xFF) Fault("planar write under a bit mask", adapter.gc[kGcBitMask]);
        if (adapter.gc[kGcEnableSetReset] & 0x0F) Fault("planar write with set/reset", adapter.gc[kGcEnableSetReset]);
        if (adapter.gc[kGcDataRotate] != 0) Fault("planar write rotated or combined", adapter.gc[kGcDataRotate]);
        adapter.video->SetMapMask(adapter.seq[kSeqMapMask] & 0x0F);
    }
    if (shape.layout != fuzzkit::Layout::Banked) return;
    uint32_t bank = 0;
    switch (adapter.chip) {
    case Chip::Et4000: bank = adapter.tseng & 0x0F; break;
    case Chip::Et3000:
        // Both top bits are compared, so 43h selects bank 3 while 03h or C3h faults.
        if ((adapter.tseng & 0xC0) != kEt3000Window64K) Fault("ET3000 window not 64 KB", adapter.tseng);
        bank = adapter.tseng & 0x07;
        break;
    case Chip::Paradise: bank = adapter.gc[kGcParadiseBank]; break;
    case Chip::Video7:
        if (adapter.seq[kSeqVideo7Extensions] != kVideo7Enabled) Fault("Video7 bank with extensions off");
        // Bank bits 0, 1 and 2-3 come from three registers. With F9h holding 1, misc 63h (bit 5
        // set) and F6h holding 2, the bank is 1 | 2 | 8 = 11. Since Attach leaves misc at 63h, the
        // bank is 2 until a writer programs it.
        bank = (adapter.seq[kSeqVideo7Bank0] & 1) | ((adapter.misc >> 5) & 1) << 1 |
               (adapter.seq[kSeqVideo7BankHigh] & 3) << 2;
        break;
    case Chip::None: Fault("banked write without a chip"); break;
    }
    adapter.video->SetBank(bank);
}

bool IsVideo(uint16_t segment) { return segment >= 0xA000 && segment < 0xC000; }
}  // namespace

// Tested from the highest range down, so the order matters: type 12 fails the tests for 18 and 14
// and lands in the Tseng range, where et3000 decides.
Chip ChipOf(int type, bool et3000) {
    if (type >= 18) return Chip::Video7;
    if (type >= 14) return Chip::Paradise;
    if (type >= 10) return et3000 ? Chip::Et3000 : Chip::Et4000;
    return Chip::None;
}

void Attach(fuzzkit::GuardedVideo& video, const fuzzkit::VideoShape& shape, Chip chip) {
    // Drops every register value of the previous run. The model and shape are kept as pointers, so
    // both must outlive the drawing.
    adapter = Adapter{};
    adapter.video = &video;
    adapter.shape = &shape;
    adapter.chip = chip;
    // The zeros from the reset already satisfy the write mode, set/reset and rotate checks in
    // Prepare; the map mask and bit mask are the two planar registers that need a nonzero start.
    adapter.seq[kSeqMapMask] = 0x0F;
    adapter.gc[kGcBitMask] = 0xFF;
    // What the kit's own set-up after a mode set leaves (and a fresh mode set
    // of the chip's BIOS): Paradise unlocked, Video7 extensions on.
    adapter.gc[kGcParadiseLock] = kParadiseUnlocked;
    adapter.seq[kSeqVideo7Extensions] = kVideo7Enabled;
    adapter.tseng = chip == Chip::Et3000 ? kEt3000Window64K : 0;
}

uint8_t* ProgramArea(uint16_t offset, uint16_t bytes) {
    if (uint32_t(offset) + bytes > sizeof arena) Fault("program area beyond the segment", offset, bytes);
    // Poisoning everything first withdraws the area of an earlier call, which may have been
    // larger. The bytes themselves are not cleared.
    ASAN_POISON_MEMORY_REGION(arena, sizeof arena);
    ASAN_UNPOISON_MEMORY_REGION(arena + offset, bytes);
    return arena + offset;
}

uint8_t Peek(uint16_t segment, uint16_t offset) {
    // A 16-bit offset cannot leave the 64 KB arena, so no range check is needed; poisoned bytes
    // are left to the sanitizer.
    if (segment == kDataSegment) return arena[offset];
    Fault("read of memory the writers have no business with", segment, offset);
}

void Poke(uint16_t segment, uint16_t offset, uint8_t value) {
    if (segment == kDataSegment) {
        arena[offset] = value;
        return;
    }
    // A coarse test of the segment alone; whether the byte lies on the page is decided by the
    // model's Write.
    if (!IsVideo(segment)) Fault("write outside video memory", segment, offset);
    Prepare();
    adapter.video->Write(segment, offset, value);
}

void Copy(uint16_t toSegment, uint16_t toOffset, uint16_t fromSegment, uint16_t fromOffset, uint32_t bytes) {
    // An empty copy returns before the address and register checks, so it passes with any
    // arguments.
    if (bytes == 0) return;
    if (fromSegment != kDataSegment || !IsVideo(toSegment))
        Fault("a copy other than from the program into video memory", toSegment, fromSegment);
    if (uint32_t(fromOffset) + bytes > sizeof arena) Fault("a copy from past the program's segment", fromOffset, bytes);
    // The end is exclusive: 16 bytes at FFF0h reach exactly 10000h and pass, 17 fault.
    if (uint32_t(toOffset) + bytes > 0x10000) Fault("a copy past the end of the video segment", toOffset, bytes);
    Prepare();
    // Reading the source here lets the sanitizer see every byte taken.
    static uint8_t staged[0x10000];
    std::memcpy(staged, arena + fromOffset, bytes);
    adapter.video->WriteBytes(toSegment, toOffset, staged, uint16_t(bytes));
}

uint8_t In(uint16_t port) {
    switch (port) {
    case kSequencerData: return adapter.seq[adapter.seqIndex];
    case kGraphicsData: return adapter.gc[adapter.gcIndex];
    case kMiscRead: return adapter.misc;
    // An ET3000 reads back without its top two bits: 43h returns as 03h. A writer that puts the
    // read value back unchanged loses the window bits, and the next banked write faults in
    // Prepare.
    case kTsengSegment: return adapter.chip == Chip::Et3000 ? uint8_t(adapter.tseng & 0x3F) : adapter.tseng;
    default: return 0xFF;
    }
}

void Out(uint16_t port, uint8_t value) {
    switch (port) {
    case kSequencerIndex: adapter.seqIndex = value; break;
    case kSequencerData: adapter.seq[adapter.seqIndex] = value; break;
    case kGraphicsIndex: adapter.gcIndex = value; break;
    case kGraphicsData:
        // PR0A-PR4 take writes only while PR5 holds 5.
        if (adapter.chip == Chip::Paradise && adapter.gcIndex >= kGcParadiseBank && adapter.gcIndex < kGcParadiseLock &&
            (adapter.gc[kGcParadiseLock] & 7) != kParadiseUnlocked)
            break;
        // Index 0Fh lies outside the guarded range, so the lock register itself stays writable and
        // can be reopened. A write refused by the lock is dropped silently, leaving the old bank
        // in effect.
        adapter.gc[adapter.gcIndex] = value;
        break;
    case kMiscWrite: adapter.misc = value; break;
    case kTsengSegment: adapter.tseng = value; break;
    default: break;  // CRT controller, attribute, Hercules: nothing the writers depend on
    }
}

}  // namespace hostadapter
