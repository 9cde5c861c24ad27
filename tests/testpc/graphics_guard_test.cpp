// Write guards for video memory: a write outside the page shown, or outside
// the ranges a test allows, fails the run and names where and who.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "testpc/machine.h"
#include "video_script.h"

namespace {

using testpc::Adapter;
using video_script::VideoScript;

// Upper case and four digits, to match the addresses in the fault text; the mask keeps a larger
// value from printing more digits.
std::string Hex4(unsigned v) {
    char b[8];
    std::snprintf(b, sizeof b, "%04X", v & 0xFFFF);
    return b;
}

// Runs the set-up unguarded, then the one write under the guard; returns the
// fault ("" if none) and the instruction at the CS:IP it names.
std::string GuardedWrite(Adapter adapter, const VideoScript& setup, const testpc::VideoWriteGuard& guard,
                         uint16_t segment, uint16_t offset, std::vector<uint8_t>* named = nullptr) {
    testpc::MachineConfig cfg;
    cfg.adapter = adapter;
    testpc::Machine pc(cfg);
    // The set-up has to finish before the guard is on, since its mode set writes to video memory
    // as well.
    setup.Run(pc);
    VideoScript write;
    write.Poke(segment, offset, 0x5A);
    // Load and Run are separate here so that the guard can be set between them, with the script in
    // place but nothing yet executed.
    write.Load(pc);
    pc.GuardVideoWrites(guard);
    try {
        pc.Run();
    } catch (const testpc::GuestFault& e) {
        std::string fault = e.what();
        unsigned cs = 0, ip = 0;
        size_t from = fault.find(" from ");
        // The 6 is the length of " from ". Both numbers must parse before memory is read;
        // otherwise named stays empty and the caller's comparison with the opcode fails. Three
        // bytes are the length of the instruction expected there.
        if (named && from != std::string::npos && std::sscanf(fault.c_str() + from + 6, "%4X:%4X", &cs, &ip) == 2)
            *named = pc.ReadBytes(testpc::Machine::Linear(uint16_t(cs), uint16_t(ip)), 3);
        return fault;
    }
    return "";
}

// setup brings the adapter to the state under test, and the one guarded write then goes to
// segment:offset. fails tells whether the guard must stop it.
struct Case {
    const char* name;
    Adapter adapter;
    VideoScript setup;
    uint16_t segment, offset;
    bool fails;
};

// The limits follow from the picture sizes. Mode 12h: 80 * 480 = 38,400 = 9600h. Text: 80 * 25 * 2
// = 4,000 = 0FA0h. CGA: 100 lines of 80 bytes in each half end at 1F40h, the odd ones at 3F40h.
// Hercules: 348 / 4 = 87 lines of 90 bytes end at 1E96h.
std::vector<Case> VisiblePageCases() {
    // mda gets no calls, so its case runs in the power-on state.
    VideoScript m12, m13, m3, cga4, herc, tseng4, ega0d, ega0dPage1, mda;
    m12.Int10(0x0012);
    m13.Int10(0x0013);
    m3.Int10(0x0003);
    cga4.Int10(0x0004);
    // 3BFh comes first because 3B8h can switch to graphics only once it is allowed there; the CRTC
    // values give the 720x348 picture whose limits the cases test.
    herc.Out(0x3BF, 0x01).HerculesGraphicsCrtc().Out(0x3B8, 0x0A);
    tseng4.Int10(0x002E).Out(0x3CD, 0x44);  // bank 4 holds the last 45,056 bytes of 640x480
    ega0d.Int10(0x000D);
    // AH=05h shows page 1, which begins at 2000h in this mode. The same two addresses then swap
    // roles: page 1 is allowed and page 0 is not.
    ega0dPage1.Int10(0x000D).Int10(0x0501);
    return {
        {"mode 12h, last byte", Adapter::VgaColour, m12, 0xA000, 0x95FF, false},
        {"mode 12h, past the page", Adapter::VgaColour, m12, 0xA000, 0x9600, true},
        {"mode 13h, past 64,000", Adapter::VgaColour, m13, 0xA000, 0xFA00, true},
        {"mode 12h, B800h", Adapter::VgaColour, m12, 0xB800, 0x0000, true},
        {"text, last cell", Adapter::VgaColour, m3, 0xB800, 0x0F9F, false},
        {"text, page 1", Adapter::VgaColour, m3, 0xB800, 0x0FA0, true},
        {"CGA, odd lines", Adapter::Cga, cga4, 0xB800, 0x3F3F, false},
        {"CGA, the gap after the even lines", Adapter::Cga, cga4, 0xB800, 0x1F40, true},
        {"Hercules, end of bank 0", Adapter::Hercules, herc, 0xB000, 0x1E95, false},
        {"Hercules, the gap after bank 0", Adapter::Hercules, herc, 0xB000, 0x1E96, true},
        {"ET4000 bank 4, last pixel", Adapter::Tseng, tseng4, 0xA000, 0xAFFF, false},
        {"ET4000 bank 4, past the picture", Adapter::Tseng, tseng4, 0xA000, 0xB000, true},
        {"mode 0Dh, page 1 while page 0 shows", Adapter::EgaColour, ega0d, 0xA000, 0x2000, true},
        {"mode 0Dh, page 1 shown", Adapter::EgaColour, ega0dPage1, 0xA000, 0x2000, false},
        {"mode 0Dh, page 0 while page 1 shows", Adapter::EgaColour, ega0dPage1, 0xA000, 0x0000, true},
        {"MDA, B800h where nothing answers", Adapter::Mda, mda, 0xB800, 0x0000, true},
    };
}

TEST(VideoWriteGuard, WritesOutsideTheVisiblePageFail) {
    for (const Case& c : VisiblePageCases()) {
        std::vector<uint8_t> named;
        // true with no ranges limits writes to the page shown.
        std::string fault = GuardedWrite(c.adapter, c.setup, {true, {}}, c.segment, c.offset, &named);
        if (!c.fails) {
            EXPECT_EQ(fault, "") << c.name;
            continue;
        }
        EXPECT_NE(fault.find("video memory write at " + Hex4(c.segment) + ":" + Hex4(c.offset)), std::string::npos)
            << c.name << ": " << fault;
        EXPECT_EQ(named, (std::vector<uint8_t>{0x26, 0x88, 0x05})) << c.name << ": CS:IP names mov es:[di], al: " << fault;
    }
}

TEST(VideoWriteGuard, WritesOutsideTheGivenRangesFail) {
    VideoScript m13;
    m13.Int10(0x0013);
    const testpc::VideoWriteGuard firstLines{false, {{0, 320 * 2}, {320 * 100, 320 * 101}}};
    EXPECT_EQ(GuardedWrite(Adapter::VgaColour, m13, firstLines, 0xA000, 320 + 5), "");
    EXPECT_EQ(GuardedWrite(Adapter::VgaColour, m13, firstLines, 0xA000, 320 * 100), "");
    std::string fault = GuardedWrite(Adapter::VgaColour, m13, firstLines, 0xA000, 320 * 2);
    // 320 * 2 = 640 = 280h: the fault gives the place in display memory, not just the CPU address.
    EXPECT_NE(fault.find("display memory offset 00280h"), std::string::npos) << fault;
    // The ranges count where a write lands: in bank 1 past 64 KiB.
    VideoScript bank1;
    // 11h selects bank 1 for writing and reading, so A000:0000 lands at 10000h, the first byte of
    // the allowed range.
    bank1.Int10(0x002E).Out(0x3CD, 0x11);
    const testpc::VideoWriteGuard secondBank{false, {{0x10000, 0x20000}}};
    EXPECT_EQ(GuardedWrite(Adapter::Tseng, bank1, secondBank, 0xA000, 0x0000), "");
    VideoScript bank0;
    // With no bank selected after the mode set the same address lands at offset 0, so the guard
    // must refuse it.
    bank0.Int10(0x002E);
    EXPECT_NE(GuardedWrite(Adapter::Tseng, bank0, secondBank, 0xA000, 0x0000), "");
}

// The machine's general write guard covers video memory too.
TEST(VideoWriteGuard, AllowedWritesCoverVideoMemory) {
    testpc::MachineConfig cfg;
    testpc::Machine pc(cfg);
    VideoScript s;
    s.Int10(0x0013).Poke(0xA000, 0, 1);
    s.Load(pc);
    // This follows Load because the range is taken from the loaded program's image. Video memory
    // is not in it, so the Poke has to fault.
    pc.SetAllowedWrites({{pc.Program().imageBegin, pc.Program().imageEnd}});
    try {
        pc.Run();
        ADD_FAILURE() << "the write to A000:0000 passed";
    } catch (const testpc::GuestFault& e) {
        const std::string fault = e.what();
        EXPECT_NE(fault.find("outside the allowed ranges at linear A0000"), std::string::npos) << fault;
        unsigned cs = 0, ip = 0;
        // An ASSERT, since without both numbers the bytes read below would come from the wrong
        // address.
        ASSERT_EQ(std::sscanf(fault.c_str() + fault.find(" from ") + 6, "%4X:%4X", &cs, &ip), 2) << fault;
        EXPECT_EQ(pc.ReadBytes(testpc::Machine::Linear(uint16_t(cs), uint16_t(ip)), 3), (std::vector<uint8_t>{0x26, 0x88, 0x05}))
            << "CS:IP names the write: " << fault;
    }
}

}  // namespace
