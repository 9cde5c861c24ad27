/*
 * Holds what the display adapters have in common: a retrace status computed from the clock, the
 * MDA text mode, a cell fill, and refusing defaults for optional BIOS calls that a model overrides
 * when it supports them. It also creates the model a configuration asks for and translates adapter
 * names in both directions through one table.
 */
#include "video/adapter.h"

#include <stdexcept>
#include <string>

namespace testpc {

uint8_t VideoAdapter::RetraceStatus(uint64_t time) {
    bool sync = time % kFrameInstructions < kSyncInstructions;
    // Sync implies retrace: time 4000 gives 09h, time 402 (2 into its line) gives 01h, and time
    // 410 (10 into its line) gives 0.
    bool retrace = sync || time % kLineInstructions < kLineInstructions / 4;
    return uint8_t((retrace ? 0x01 : 0) | (sync ? 0x08 : 0));
}

std::optional<ModeInfo> VideoAdapter::MdaTextMode(uint8_t mode) {
    if (mode != 7) return std::nullopt;
    // Works on a copy, so the changes below leave the shared mode table as it is.
    ModeInfo m = *FindModeInfo(7);
    m.cellHeight = 14;
    m.pages = 1;
    return m;
}

void VideoAdapter::FillCells(uint32_t linear, uint32_t size, uint8_t ch, uint8_t attr) {
    // Writes in pairs, so an odd size would touch one byte past the range.
    for (uint32_t i = 0; i < size; i += 2) {
        ram_[linear + i] = ch;
        ram_[linear + i + 1] = attr;
    }
}

bool VideoAdapter::EgaConfiguration(EgaInfo&, uint8_t) const { return false; }

bool VideoAdapter::DisplayCombination(uint8_t, uint8_t&, uint8_t&) const { return false; }

bool VideoAdapter::BuildRom(uint8_t*) const { return false; }

bool VideoAdapter::PutPixel(uint8_t, int, int, uint8_t) { return false; }

std::optional<uint8_t> VideoAdapter::GetPixel(uint8_t, int, int) const { return std::nullopt; }

std::unique_ptr<VideoAdapter> MakeAdapter(const MachineConfig& config) {
    switch (config.adapter) {
        case Adapter::Mda: return MakeMda();
        case Adapter::Hercules: return MakeHercules();
        case Adapter::Cga: return MakeCga();
        case Adapter::EgaMono: return MakeEga(true, config.egaSwitches);
        case Adapter::EgaColour: return MakeEga(false, config.egaSwitches);
        case Adapter::VgaColour: return MakeVga(false);
        case Adapter::VgaMono: return MakeVga(true);
        case Adapter::McgaColour: return MakeMcga(false);
        case Adapter::McgaMono: return MakeMcga(true);
        case Adapter::Tseng: return MakeTseng(config.tsengChip);
        case Adapter::Paradise: return MakeParadise(config.paradiseName);
        case Adapter::Video7: return MakeVideo7();
    }
    throw std::invalid_argument("unknown adapter");
}

namespace {
struct AdapterNameEntry {
    const char* name;
    Adapter adapter;
};
// Each adapter appears once, so the order does not affect either lookup. A new adapter needs a row
// here and a case in MakeAdapter.
constexpr AdapterNameEntry kAdapterNames[] = {
    {"mda", Adapter::Mda},         {"hercules", Adapter::Hercules},     {"cga", Adapter::Cga},
    {"egamono", Adapter::EgaMono}, {"ega", Adapter::EgaColour},         {"vga", Adapter::VgaColour},
    {"vgamono", Adapter::VgaMono}, {"mcga", Adapter::McgaColour},       {"mcgamono", Adapter::McgaMono},
    {"tseng", Adapter::Tseng},     {"paradise", Adapter::Paradise},     {"video7", Adapter::Video7},
};
}  // namespace

Adapter ParseAdapter(const std::string& name) {
    // The match is exact, including case: "VGA" is rejected.
    for (auto& e : kAdapterNames)
        if (name == e.name) return e.adapter;
    throw std::invalid_argument("unknown adapter: " + name);
}

const char* AdapterName(Adapter adapter) {
    for (auto& e : kAdapterNames)
        if (e.adapter == adapter) return e.name;
    return "?";
}

}  // namespace testpc
