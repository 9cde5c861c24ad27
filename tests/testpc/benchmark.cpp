// Guest instructions per second in the test PC: a busy loop, and a loop of BIOS
// calls (INT 16h 01h and INT 10h 03h, each through the ROM stub and its trap);
// and the host time of two full pictures drawn with rep movsb through the
// video models (800x600x256 through 8 banks, 640x480x16 into 4 planes).
// Not a test: prints the figures.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "testpc/machine.h"

namespace {

void Measure(const char* name, const std::vector<uint8_t>& code) {
    testpc::MachineConfig cfg;
    cfg.instructionBudget = 2'000'000'000;
    testpc::Machine pc(cfg);
    pc.Files().AddFile("\\BENCH.COM", code);
    auto start = std::chrono::steady_clock::now();
    pc.RunProgram("BENCH.COM");
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double n = double(pc.InstructionsExecuted());
    std::fflush(stdout);
    std::printf("%-28s %12.0f instructions in %.3f s: %6.1f million a second\n", name, n, seconds, n / seconds / 1e6);
}

// Runs a guest from tests/testpc/guests and prints the host time of the whole run.
void Picture(const char* name, testpc::Adapter adapter, const char* guest, double bytes) {
    std::ifstream in(std::string(GUEST_DIR) + "/" + guest, std::ios::binary);
    std::vector<uint8_t> code((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    testpc::MachineConfig cfg;
    cfg.adapter = adapter;
    testpc::Machine pc(cfg);
    pc.Files().AddFile("\\DRAW.COM", code);
    auto start = std::chrono::steady_clock::now();
    pc.RunProgram("DRAW.COM");
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fflush(stdout);
    std::printf("%-28s %12.0f bytes in %.3f s: %6.1f MB a second\n", name, bytes, seconds, bytes / seconds / 1e6);
}

}  // namespace

int main() {
    // mov ecx, 100000000; l: dec ecx; jnz l; mov ax,4C00h; int 21h
    Measure("busy loop", {0x66, 0xB9, 0x00, 0xE1, 0xF5, 0x05, 0x66, 0x49, 0x75, 0xFC, 0xB8, 0x00, 0x4C, 0xCD, 0x21});
    // mov si, 50000; l: mov ah,1; int 16h; mov ah,3; mov bh,0; int 10h; dec si; jnz l; exit
    Measure("BIOS calls (2 per loop)", {0xBE, 0x50, 0xC3, 0xB4, 0x01, 0xCD, 0x16, 0xB4, 0x03, 0xB7, 0x00, 0xCD, 0x10,
                                        0x4E, 0x75, 0xF3, 0xB8, 0x00, 0x4C, 0xCD, 0x21});
    Picture("800x600x256, 8 banks", testpc::Adapter::Tseng, "draw256.COM", 480000);
    Picture("640x480x16, 4 planes", testpc::Adapter::VgaColour, "draw16.COM", 4 * 38400);
    return 0;
}
