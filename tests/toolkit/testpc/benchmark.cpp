// Guest instructions per written cell for FillWindow and PrintAtCursor over
// the full 80 x 25 screen, with and without the CGA retrace wait.
#include <cstdio>
#include <string>

#include "testpc/machine.h"

namespace {
constexpr int kCells = 80 * 25;

// Guest instructions of the whole scenario run.
uint64_t Measure(testpc::Adapter adapter, const std::string& tail) {
    testpc::MachineConfig config;
    config.adapter = adapter;
    config.instructionBudget = 200'000'000;
    testpc::Machine pc(config);
    // The leading space is the one DOS leaves between program name and arguments in a command
    // tail.
    pc.Load(pc.AddProgram(TKTEST_EXE), " " + tail);
    // Read after loading, so only the run itself is counted.
    uint64_t before = pc.InstructionsExecuted();
    pc.Run(testpc::Until::Exit());
    return pc.InstructionsExecuted() - before;
}
}  // namespace

int main() {
    struct Row {
        const char* label;
        testpc::Adapter adapter;
        const char* tail;
    };
    const Row rows[] = {
        {"FillWindow, VGA", testpc::Adapter::VgaColour, "bench fill 23"},
        {"FillWindow KeepAttribute, VGA", testpc::Adapter::VgaColour, "bench fill -1"},
        {"PrintAtCursor, VGA", testpc::Adapter::VgaColour, "bench print 23"},
        {"PrintAtCursor KeepAttribute, VGA", testpc::Adapter::VgaColour, "bench print -1"},
        {"FillWindow, CGA retrace wait", testpc::Adapter::Cga, "bench fill 23"},
        {"PrintAtCursor, CGA retrace wait", testpc::Adapter::Cga, "bench print 23"},
    };
    // Everything but the call: start-up, the text, the detection.
    uint64_t overheadVga = Measure(testpc::Adapter::VgaColour, "bench none 23");
    uint64_t overheadCga = Measure(testpc::Adapter::Cga, "bench none 23");
    std::printf("%-36s %12s %10s\n", "operation", "instructions", "per cell");
    for (const Row& row : rows) {
        uint64_t counted = Measure(row.adapter, row.tail);
        uint64_t overhead = row.adapter == testpc::Adapter::Cga ? overheadCga : overheadVga;
        // The counts are unsigned: without this test, a run shorter than the overhead would wrap
        // round to a huge number.
        uint64_t net = counted > overhead ? counted - overhead : 0;
        // The cast fits %llu on hosts where uint64_t is unsigned long. A net count of 50000 would
        // print as 25.00 per cell.
        std::printf("%-36s %12llu %10.2f\n", row.label, static_cast<unsigned long long>(counted),
                    double(net) / kCells);
    }
    std::printf("(the rest of the program subtracted: VGA %llu, CGA %llu)\n",
                static_cast<unsigned long long>(overheadVga),
                static_cast<unsigned long long>(overheadCga));
    return 0;
}
