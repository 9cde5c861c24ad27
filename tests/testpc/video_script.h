// Video operations for the guest VIDOPS.COM to carry out with the CPU
// (port I/O, memory accesses, INT 10h), written as a table in the test:
//
//   VideoScript s;
//   s.Int10(0x0012).Seq(kMapMask, 0x01).Fill(0xA000, 0, 80, 0xFF).Peek(0xA000, 0);
//   std::vector<uint8_t> answers = s.Run(pc);   // what reads and calls gave, in order
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "testpc/machine.h"

namespace video_script {

class VideoScript {
public:
    VideoScript& Out(uint16_t port, uint8_t v) { return Op(1).W(port).B(v); }
    VideoScript& OutW(uint16_t port, uint16_t v) { return Op(2).W(port).W(v); }
    VideoScript& In(uint16_t port) { return Op(3).W(port); }
    VideoScript& Touch(uint16_t port) { return Op(0x0C).W(port); }  // a read whose value is not kept
    VideoScript& Poke(uint16_t seg, uint16_t off, uint8_t v) { return Op(4).W(seg).W(off).B(v); }
    VideoScript& PokeW(uint16_t seg, uint16_t off, uint16_t v) { return Op(9).W(seg).W(off).W(v); }
    VideoScript& Peek(uint16_t seg, uint16_t off) { return Op(5).W(seg).W(off); }
    // Answers AX, BX, CX, DX (8 bytes).
    VideoScript& Int10(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
        return Op(6).W(ax).W(bx).W(cx).W(dx);
    }
    // INT 10h with ES:DX at a copy of the bytes; answers AX..DX, then the bytes as the call left them.
    VideoScript& Int10Buffer(uint16_t ax, uint16_t bx, uint16_t cx, const std::vector<uint8_t>& bytes) {
        Op(0x0B).W(ax).W(bx).W(cx).W(uint16_t(bytes.size()));
        code_.insert(code_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    VideoScript& Copy(uint16_t dseg, uint16_t doff, uint16_t sseg, uint16_t soff, uint16_t count) {
        return Op(7).W(dseg).W(doff).W(sseg).W(soff).W(count);
    }
    VideoScript& Fill(uint16_t seg, uint16_t off, uint16_t count, uint8_t v) { return Op(8).W(seg).W(off).W(count).B(v); }
    VideoScript& Put(uint16_t seg, uint16_t off, const std::vector<uint8_t>& bytes) {
        Op(0x0A).W(seg).W(off).W(uint16_t(bytes.size()));
        code_.insert(code_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // Indexed registers: sequencer, graphics controller, CRT controller (colour), attribute controller.
    VideoScript& Seq(uint8_t index, uint8_t v) { return Out(0x3C4, index).Out(0x3C5, v); }
    VideoScript& Gc(uint8_t index, uint8_t v) { return Out(0x3CE, index).Out(0x3CF, v); }
    VideoScript& Crtc(uint8_t index, uint8_t v) { return Out(0x3D4, index).Out(0x3D5, v); }
    // Resets the flip-flop through 3DAh, writes the register, gives the palette back to the display.
    VideoScript& Attr(uint8_t index, uint8_t v) { return Touch(0x3DA).Out(0x3C0, index).Out(0x3C0, v).Out(0x3C0, 0x20); }
    // The 6845 values of the Hercules card's 720x348 graphics (3B4h/3B5h registers 0-11).
    VideoScript& HerculesGraphicsCrtc() {
        const uint8_t table[12] = {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02, 0x57, 0x57, 0x02, 0x03, 0x00, 0x00};
        for (uint8_t i = 0; i < 12; ++i) Out(0x3B4, i).Out(0x3B5, table[i]);
        return *this;
    }
    VideoScript& Dac(uint8_t index, uint8_t r, uint8_t g, uint8_t b) {
        return Out(0x3C8, index).Out(0x3C9, r).Out(0x3C9, g).Out(0x3C9, b);
    }

    // Loads the program with the script; the machine stands at its entry.
    void Load(testpc::Machine& pc) const {
        const std::string guest = std::string(GUEST_DIR) + "/vidops.COM";
        std::ifstream in(guest, std::ios::binary);
        std::vector<uint8_t> com((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (com.empty()) throw std::runtime_error("missing guest " + guest);
        com.insert(com.end(), code_.begin(), code_.end());
        com.push_back(0);
        pc.Files().AddFile("\\VIDOPS.COM", com);
        pc.Load("VIDOPS.COM");
    }
    // The answers of the script last run on the machine.
    static std::vector<uint8_t> Answers(testpc::Machine& pc) {
        uint16_t psp = pc.Program().psp;
        return pc.ReadBytes(testpc::Machine::Linear(psp, 0xC000), pc.ReadWord(psp, 0xBFFE));
    }
    // Runs the script to its end on the machine and returns the answers.
    std::vector<uint8_t> Run(testpc::Machine& pc) const {
        Load(pc);
        pc.Run();
        return Answers(pc);
    }

private:
    VideoScript& Op(uint8_t op) { return B(op); }
    VideoScript& B(uint8_t v) {
        code_.push_back(v);
        return *this;
    }
    VideoScript& W(uint16_t v) { return B(uint8_t(v)).B(uint8_t(v >> 8)); }
    std::vector<uint8_t> code_;
};

// AX..DX of the INT 10h answer that starts at byte `at` of the answers.
inline uint16_t Word(const std::vector<uint8_t>& answers, size_t at) {
    return uint16_t(answers.at(at) | answers.at(at + 1) << 8);
}

}  // namespace video_script
