// GLANCE's cost to the machine it lives in: guest instructions of the
// keyboard handler for a key that is not the hot key, of the timer handler
// for a tick without a request, and the memory it keeps resident.
//   glance_benchmark GLANCE.EXE glance.map VICTIM.EXE resident_size.txt
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "testpc/machine.h"

namespace {
// Takes only a map line of exactly two words, a 0x address and the wanted name, so a line with
// anything after the name is passed over. The address is cut to 16 bits, an offset in the segment;
// a name not found ends the run with status 1.
uint16_t Symbol(const char* mapPath, const std::string& name) {
    std::ifstream map(mapPath);
    for (std::string line; std::getline(map, line);) {
        std::istringstream words(line);
        std::string address, symbol, extra;
        if (words >> address >> symbol && !(words >> extra) && symbol == name && address.rfind("0x", 0) == 0)
            return uint16_t(std::stoul(address, nullptr, 16));
    }
    std::fprintf(stderr, "no %s in %s\n", name.c_str(), mapPath);
    std::exit(1);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s GLANCE.EXE glance.map VICTIM.EXE resident_size.txt\n", argv[0]);
        return 2;
    }
    testpc::Machine pc;
    testpc::RunResult installed = pc.RunProgram(pc.AddProgram(argv[1]));
    if (installed.reason != testpc::StopReason::Resident) {
        std::fprintf(stderr, "GLANCE did not stay resident\n");
        return 1;
    }
    // Read before the victim starts, since Program() then describes the newer program.
    uint16_t segment = pc.Program().loadSegment;
    auto linear = [&](const char* name) { return testpc::Machine::Linear(segment, Symbol(argv[2], name)); };
    // Each range runs from a handler's symbol to the symbol that closes it, so the figures depend
    // on the link keeping that order.
    int keyboard = pc.CountInstructionsIn(linear("KeyboardHandler"), linear("AckKeyboard"));
    int timer = pc.CountInstructionsIn(linear("TimerHandler"), linear("IdleHandler"));

    pc.RunProgram(pc.AddProgram(argv[3]), "", testpc::Until::Ticks(2));
    constexpr int kKeys = 50;
    // The counters already hold what ran since installation, so only differences are used. No key
    // is pressed in this window, so no tick finds a request.
    uint64_t ticksBefore = pc.TicksElapsed();
    uint64_t timerBefore = pc.InstructionsCounted(timer);
    pc.Run(testpc::Until::Ticks(100));
    uint64_t ticks = pc.TicksElapsed() - ticksBefore;
    uint64_t timerCount = pc.InstructionsCounted(timer) - timerBefore;

    uint64_t keyboardBefore = pc.InstructionsCounted(keyboard);
    for (int i = 0; i < kKeys; ++i) pc.PressKey("A");  // make and break: two interrupts
    // Gives the queued keys time to arrive before the counter is read.
    pc.Run(testpc::Until::Ticks(40));
    uint64_t keyboardCount = pc.InstructionsCounted(keyboard) - keyboardBefore;

    std::ifstream sizeFile(argv[4]);
    long residentBytes = 0;
    sizeFile >> residentBytes;
    // 50 keys make 100 interrupts: 2300 counted instructions would print as 23.0.
    std::printf("keyboard handler, key not the hot key: %.1f instructions per interrupt (%d interrupts)\n",
                double(keyboardCount) / (2.0 * kKeys), 2 * kKeys);
    std::printf("timer handler, tick without a request: %.1f instructions per tick (%llu ticks)\n",
                ticks ? double(timerCount) / double(ticks) : 0.0, (unsigned long long)ticks);
    std::printf("resident size: %ld bytes (goal: under 40000)\n", residentBytes);
    return 0;
}
