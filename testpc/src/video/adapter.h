// One display adapter and its video BIOS as seen by a program: which modes it
// has, its registers behind the I/O ports, its memory at A0000h-BFFFFh (every
// access there reaches the model), what its status port reads, how it answers
// the identifying INT 10h calls, what its ROM at C000h holds and what it
// shows. The INT 10h services common to all of them live in the BIOS service.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "testpc/config.h"
#include "testpc/machine.h"
#include "video/modes.h"

namespace testpc {

// Answer to INT 10h AH=12h BL=10h.
struct EgaInfo {
    uint8_t bh = 0;  // 0 colour, 1 monochrome mode in effect
    uint8_t bl = 3;  // memory: 0 64K .. 3 256K
    uint8_t ch = 0;  // feature bits
    uint8_t cl = 0;  // switch settings
};

// A graphics screen as it shows: palette indexes and the colour of each.
struct Picture {
    IndexFrame frame;
    std::array<uint32_t, 256> colours{};  // 0xRRGGBB
};

constexpr uint32_t kVideoBegin = 0xA0000, kVideoEnd = 0xC0000;

class VideoAdapter {
public:
    virtual ~VideoAdapter() = default;
    virtual Adapter Kind() const = 0;
    // The CRT controller after power-on is the monochrome one (3B4h).
    virtual bool MonochromeDisplay() const = 0;
    virtual uint8_t FontHeight() const = 0;  // scan lines per text row at 25 rows
    // INT 10h 12h/10h; false: the BIOS does not know the call (BL stays 10h).
    virtual bool EgaConfiguration(EgaInfo& info, uint8_t mode) const;
    // INT 10h 1A00h; false: not supported (AL stays). Codes: active, alternate.
    virtual bool DisplayCombination(uint8_t mode, uint8_t& active, uint8_t& alternate) const;
    // INT 10h AH=11h character generator loads (43/50-line text) and the
    // EGA/VGA palette register services.
    virtual bool LoadsFonts() const { return false; }
    // Lets an adapter answer INT 10h functions of its own (Super VGA extensions).
    // ax..dx in and out; returns true when it handled the call. A mode it asks
    // for comes back in setMode: the BIOS then sets it as it sets any mode.
    struct Call {
        uint16_t ax, bx, cx, dx;
        std::optional<ModeInfo> setMode;
        bool keepMemory = false;
    };
    virtual bool ExtendedCall(Call&) { return false; }
    // Fills the video BIOS area at C000h (the buffer is 32 KiB); false: no ROM there.
    virtual bool BuildRom(uint8_t* rom) const;

    // --- modes ---
    // A mode INT 10h AH=00h sets on this adapter; nullopt: the BIOS lacks it.
    virtual std::optional<ModeInfo> BiosMode(uint8_t mode) const = 0;
    // Programs the registers and the default palette for the mode, clearing
    // display memory when asked, as the BIOS's mode set does.
    virtual void SetMode(const ModeInfo& mode, bool clear) = 0;
    // The mode last set through the BIOS (text or graphics).
    const ModeInfo* CurrentMode() const { return mode_ ? &*mode_ : nullptr; }

    // --- memory at A0000h-BFFFFh (linear addresses) ---
    // The machine's RAM buffer: windows that behave as plain RAM keep their
    // bytes there, at their own addresses, so the text services see them.
    void Attach(uint8_t* ram) { ram_ = ram; }
    virtual uint8_t Read(uint32_t linear) = 0;            // a CPU read (may load latches)
    virtual void Write(uint32_t linear, uint8_t value) = 0;
    virtual uint8_t Peek(uint32_t linear) const = 0;      // a read without side effects
    // Where a CPU write to the address lands in display memory (the offsets of
    // DisplayByte); nullopt when nothing answers there.
    virtual std::optional<uint32_t> Landing(uint32_t linear) const = 0;
    // Display memory past banks and plane selection; plane -1: the linear view.
    virtual uint8_t DisplayByte(uint32_t offset, int plane) const = 0;

    // --- ports ---
    // The adapter's own ports; nullopt / false: not its port (reads FFh, writes vanish).
    virtual std::optional<uint8_t> PortRead(uint16_t port, uint64_t time) = 0;
    virtual bool PortWrite(uint16_t port, uint8_t value) = 0;

    // The status register (3DAh/3BAh) at a time of the machine's clock, without
    // the side effects of reading the port.
    virtual uint8_t StatusPort(uint16_t /*port*/, uint64_t time) const { return RetraceStatus(time); }

    // --- what shows ---
    virtual bool VideoEnabled() const { return true; }
    // Byte offset of the shown text page from the text segment (CRTC start address).
    virtual uint32_t TextOrigin() const { return 0; }
    // Fills the picture when graphics show; false: text shows.
    virtual bool GraphicsPicture(Picture&) const { return false; }
    // Ranges of display memory (DisplayByte offsets) the graphics screen shows;
    // empty in text modes.
    virtual std::vector<AddressRange> VisibleGraphics() const { return {}; }

    // --- BIOS pixel access in graphics modes (INT 10h AH=0Ch/0Dh, characters) ---
    // Colour bit 7 XORs where the mode allows it. False: no graphics mode.
    virtual bool PutPixel(uint8_t page, int x, int y, uint8_t colour);
    virtual std::optional<uint8_t> GetPixel(uint8_t page, int x, int y) const;

protected:
    // Status register bits 0 (retrace) and 3 (vertical sync) at the machine's time.
    static uint8_t RetraceStatus(uint64_t time);
    // Mode 7 of the MDA's BIOS (9x14 cells, one page), which the Hercules card keeps.
    static std::optional<ModeInfo> MdaTextMode(uint8_t mode);
    // A mode set's clear of text or CGA memory: every cell `ch` in `attr`.
    void FillCells(uint32_t linear, uint32_t size, uint8_t ch, uint8_t attr);
    uint8_t* ram_ = nullptr;
    std::optional<ModeInfo> mode_;
};

// An adapter whose display memory is plain RAM from one linear base up:
// Landing gives the offset from that base.
class RamWindowAdapter : public VideoAdapter {
public:
    explicit RamWindowAdapter(uint32_t base) : base_(base) {}
    uint8_t Read(uint32_t linear) override { return Peek(linear); }
    uint8_t Peek(uint32_t linear) const override {
        auto at = Landing(linear);
        return at ? ram_[base_ + *at] : 0xFF;
    }
    void Write(uint32_t linear, uint8_t value) override {
        if (auto at = Landing(linear)) ram_[base_ + *at] = value;
    }

private:
    const uint32_t base_;
};

std::unique_ptr<VideoAdapter> MakeMda();
std::unique_ptr<VideoAdapter> MakeHercules();
std::unique_ptr<VideoAdapter> MakeCga();
std::unique_ptr<VideoAdapter> MakeEga(bool monochrome, uint8_t switches);
std::unique_ptr<VideoAdapter> MakeVga(bool monochromeDisplay);
std::unique_ptr<VideoAdapter> MakeMcga(bool monochromeDisplay);
std::unique_ptr<VideoAdapter> MakeTseng(TsengChip chip);
std::unique_ptr<VideoAdapter> MakeParadise(bool nameInRom);
std::unique_ptr<VideoAdapter> MakeVideo7();
std::unique_ptr<VideoAdapter> MakeAdapter(const MachineConfig& config);

// Scan lines of one video frame in instructions, and how long vertical sync lasts.
constexpr uint64_t kFrameInstructions = 4000;
constexpr uint64_t kSyncInstructions = 400;
constexpr uint64_t kLineInstructions = 16;

}  // namespace testpc
