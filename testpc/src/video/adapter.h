// One display adapter and its video BIOS as seen by a program: which modes it
// has, what its status port reads, how it answers the identifying INT 10h
// calls and what its ROM at C000h holds. The text services common to all of
// them live in the INT 10h service; graphics modes plug in here.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "testpc/config.h"

namespace testpc {

struct RgbImage;

// Answer to INT 10h AH=12h BL=10h.
struct EgaInfo {
    uint8_t bh = 0;  // 0 colour, 1 monochrome mode in effect
    uint8_t bl = 3;  // memory: 0 64K .. 3 256K
    uint8_t ch = 0;  // feature bits
    uint8_t cl = 0;  // switch settings
};

class VideoAdapter {
public:
    virtual ~VideoAdapter() = default;
    virtual Adapter Kind() const = 0;
    // The CRT controller after power-on is the monochrome one (3B4h).
    virtual bool MonochromeDisplay() const = 0;
    virtual bool SupportsMode(uint8_t mode) const = 0;
    virtual uint8_t FontHeight() const = 0;  // scan lines per text row at 25 rows
    // Reads of 3BAh / 3DAh; time is the machine's instruction clock.
    virtual uint8_t StatusPort(uint16_t port, uint64_t time) const;
    // INT 10h 12h/10h; false: the BIOS does not know the call (BL stays 10h).
    virtual bool EgaConfiguration(EgaInfo& info, uint8_t mode) const;
    // INT 10h 1A00h; false: not supported (AL stays). Codes: active, alternate.
    virtual bool DisplayCombination(uint8_t mode, uint8_t& active, uint8_t& alternate) const;
    // INT 10h AH=11h character generator loads (43/50-line text).
    virtual bool LoadsFonts() const { return false; }
    // Lets an adapter answer INT 10h functions of its own (Super VGA extensions,
    // graphics). ax..dx in and out; returns true when it handled the call.
    struct Call {
        uint16_t ax, bx, cx, dx;
    };
    virtual bool ExtendedCall(Call&) { return false; }
    // Fills the video BIOS area at C000h (the buffer is 32 KiB); false: no ROM there.
    virtual bool BuildRom(uint8_t* rom) const;
    // Ports of the adapter's own registers (3C0h-3CFh and the like) that a model
    // answers itself; false / nullopt leaves them to the generic register file.
    virtual bool PortWrite(uint16_t /*port*/, uint8_t /*value*/) { return false; }
    virtual std::optional<uint8_t> PortRead(uint16_t /*port*/) { return std::nullopt; }
    // Told after INT 10h 00h has set a mode (and cleared video memory), so a model
    // can set its registers or memory layout up for it.
    virtual void ModeSet(uint8_t /*mode*/, uint8_t* /*memory*/) {}
    // Graphics modes draw themselves; text modes are drawn by the text renderer.
    virtual bool RenderGraphics(const uint8_t* memory, uint8_t mode, RgbImage& out) const;
};

std::unique_ptr<VideoAdapter> MakeMda();
std::unique_ptr<VideoAdapter> MakeHercules();
std::unique_ptr<VideoAdapter> MakeCga();
std::unique_ptr<VideoAdapter> MakeEga(bool monochrome, uint8_t switches);
std::unique_ptr<VideoAdapter> MakeVga(bool monochromeDisplay);
std::unique_ptr<VideoAdapter> MakeMcga(bool monochromeDisplay);
std::unique_ptr<VideoAdapter> MakeTseng();
std::unique_ptr<VideoAdapter> MakeParadise();
std::unique_ptr<VideoAdapter> MakeVideo7();
std::unique_ptr<VideoAdapter> MakeAdapter(const MachineConfig& config);

// Scan lines of one video frame in instructions, and how long vertical sync lasts.
constexpr uint64_t kFrameInstructions = 4000;
constexpr uint64_t kSyncInstructions = 400;
constexpr uint64_t kLineInstructions = 16;

}  // namespace testpc
