// CGA snow: in the 80-column text modes the CGA's CRT controller and the
// processor share the memory's one port, so a write while the controller
// fetches characters shows as snow. Programs avoid it by writing during the
// retrace: one cell after each horizontal retrace they see at the status
// port, or any number while the vertical retrace lasts.
#include "impl.h"
#include "insn_length.h"

namespace testpc {
namespace {

constexpr uint32_t kCgaTextBegin = 0xB8000, kCgaTextEnd = 0xC0000;
constexpr uint8_t kStatusRetrace = 0x01, kStatusVerticalSync = 0x08;

void TextWriteHook(uc_engine*, uc_mem_type, uint64_t address, int size, int64_t, void* user) {
    static_cast<Machine::Impl*>(user)->OnTextMemoryWrite(address, size);
}

}  // namespace

uint64_t Machine::Impl::PreciseTime() const {
    const uint32_t pc = Lin(cs(), ip());
    uint64_t t = blockStartTime;
    for (uint32_t at = blockStartAddress; at < pc && pc - at < 4096;) {
        uint8_t bytes[16];
        for (int i = 0; i < 16; ++i) bytes[i] = Rb(at + uint32_t(i));
        at += uint32_t(InstructionLength(bytes));
        ++t;
    }
    return t;
}

void Machine::Impl::WatchCgaSnow() {
    if (cfg.adapter != Adapter::Cga) return;
    uc_hook hook;
    if (uc_hook_add(uc, &hook, UC_HOOK_MEM_WRITE, (void*)TextWriteHook, this, kCgaTextBegin, kCgaTextEnd - 1) !=
        UC_ERR_OK)
        throw std::runtime_error("CGA snow hook");
}

void Machine::Impl::NoteStatusRead(uint8_t value) {
    if (cfg.adapter != Adapter::Cga) return;
    snow.retraceSeen = value & kStatusRetrace;
    snow.retraceSeenAt = Time();
}

void Machine::Impl::OnTextMemoryWrite(uint64_t, int) {
    const uint8_t mode = bda.Byte(bda::kVideoMode);
    if (mode != 2 && mode != 3) return;
    const uint64_t now = PreciseTime();
    if (video->PortRead(0x3DA, now).value_or(0) & kStatusVerticalSync) return;  // the CGA's status port has no side effects
    // A horizontal retrace takes one write, made within the scan line of its status read.
    if (snow.retraceSeen && now <= snow.retraceSeenAt + kLineInstructions) {
        snow.retraceSeen = false;
        return;
    }
    ++snow.writes;
}

}  // namespace testpc
