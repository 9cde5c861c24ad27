// GLANCE resident over SOAK.EXE on a test PC, and the moves of a user: the
// hot key, the picker, a choice, the key that ends a picture or message.
// Takes the pictures of the interrupted program that must come out the same
// after a pop-up: registers (while it holds in its spin), stack, screen,
// cursor, BIOS video data, interrupt vectors, memory chain, PSP and handles.
// Waits are counted in timer ticks; one that runs out is a hang and throws.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "soak_status.h"
#include "testpc/machine.h"

namespace rig {

class RigFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Paths {
    std::filesystem::path glanceExe, glanceMap, soakExe, soakMap;
};

struct MemoryBlock {
    uint16_t segment;  // of the control block
    char type;
    uint16_t owner, paragraphs;
    bool operator==(const MemoryBlock&) const = default;
};

struct Snapshot {
    testpc::CpuRegisters registers;
    bool inSpin = false;            // CS:IP on the spin's loop instruction
    std::vector<uint8_t> stack;     // SS:SP to the top of the program's segment
    std::vector<uint8_t> screen;    // every row of the text page
    testpc::Cursor cursor;
    std::vector<uint8_t> biosVideo;  // 0040:0049-0066 and 0040:0084-008A
    std::vector<uint8_t> vectors;    // 0000:0000-03FF
    std::vector<MemoryBlock> chain;
    bool chainIntact = false;
    uint16_t currentPsp = 0;
    std::vector<uint8_t> handles;    // the program's job file table
};

// How a choice ended: nothing waited for a key, a message, a graphics
// screen, or a wait for a key on a text screen without a message (a mode
// the adapter did not set).
enum class Shown { Nothing, Message, Graphics, TextWait };

struct Outcome {
    Shown shown = Shown::Nothing;
    std::string message;  // row 2 from column 3, trimmed
    uint8_t mode = 0;     // BIOS video mode while it was shown
    uint64_t ticks = 0;   // from the choice to the wait for a key
};

class PopupRig {
public:
    PopupRig(const Paths& paths, testpc::MachineConfig config);
    testpc::Machine& pc() { return machine_; }

    // GLANCE resident, then SOAK running; takes the baseline of vectors
    // and memory chain. Files must be on drive C: before.
    void Start();
    // From now on only the program's and GLANCE's memory blocks (not their
    // environments), the BIOS keyboard buffer, the Ctrl-C vector (GLANCE's
    // kernel sets its own there for a pop-up), DOS's InDOS and critical-error
    // flags and these ranges may be written.
    void GuardWrites(const std::vector<testpc::AddressRange>& video);
    // For one pop-up over the held program: only GLANCE's memory blocks, the
    // interrupt frames below the program's stack pointer, the BIOS keyboard
    // buffer, the Ctrl-C vector and DOS's flags may be written, and of video memory only the
    // page shown and the display memory ranges given. Unguard ends it.
    // `held`: the program's picture while it holds, for its stack pointer.
    void GuardPopup(const Snapshot& held, const std::vector<testpc::AddressRange>& displayPages);
    void Unguard();

    soak::Status Status() const;
    void SetCommand(soak::Command command);
    void Ticks(uint64_t n);
    // Ticks until the program reports the state.
    void WaitState(soak::State state, uint64_t ticks = 40);

    // Holds the program in its spin and pictures it; Release lets it go on.
    Snapshot Hold();
    void Release();
    Snapshot Take() const;
    // A picture taken while the program stands on its spin's loop (it must hold).
    Snapshot TakeInSpin();
    // Everything that differs, one line each; registers only when both are
    // pictures of the spin.
    static std::vector<std::string> Differences(const Snapshot& before, const Snapshot& after);
    // Vectors and memory chain against the start, and the chain's shape.
    std::vector<std::string> BaselineDifferences() const;

    bool PopupActive() const;
    bool BiosBufferEmpty() const;
    bool PickerShown() const;
    // The hot key; ticks until the picker stands.
    void PopUp(uint64_t ticks = 40);
    // Keys into the picker that leave it open, a few at a time so the BIOS
    // buffer never overflows.
    void Keys(const std::vector<std::string>& keys);
    // A key that ends the picker (or a wait): pressed and taken.
    void FinalKey(const std::string& key);
    // The names the picker lists, in its order.
    std::vector<std::string> ListedNames() const;
    // Highlights the name in the listing the picker shows (ListedNames when
    // it was opened) and presses Enter; or Esc.
    void Choose(const std::string& name, const std::vector<std::string>& listed);
    void Escape();
    // After a choice: ticks until the pop-up waits for a key or is gone.
    Outcome AwaitOutcome(uint64_t ticks = 600);
    // The key that ends a picture or message, then ticks until popped down.
    void Dismiss(const std::string& key = "Space", uint64_t ticks = 60);
    void WaitPoppedDown(uint64_t ticks = 60);

    // Keys typed to the program, and ticks until it has read them all.
    void TypeToProgram(const std::string& letters, uint64_t ticks = 40);
    // What the program logged, from key number `from` on.
    std::string KeysLogged(uint16_t from) const;

    uint16_t glanceSegment() const { return glanceSegment_; }
    uint16_t soakPsp() const { return soakPsp_; }
    uint32_t statusLinear() const { return statusLinear_; }

private:
    uint8_t Kernel(const char* symbol) const;
    std::vector<testpc::AddressRange> DosAndBiosRanges() const;
    std::vector<testpc::AddressRange> BlocksOf(uint16_t psp) const;
    std::vector<MemoryBlock> Chain(bool& intact) const;

    Paths paths_;
    testpc::Machine machine_;
    uint16_t glanceSegment_ = 0, glancePsp_ = 0, soakPsp_ = 0, soakSegment_ = 0;
    uint32_t statusLinear_ = 0;
    uint16_t spinLoop_ = 0;
    std::vector<uint8_t> vectors_;
    std::vector<MemoryBlock> chain_;
};

// Offset of a symbol in a program's segment, from its link map.
uint16_t MapSymbol(const std::filesystem::path& map, const std::string& name);

}  // namespace rig
