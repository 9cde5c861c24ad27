// Not a timed test: prints what drawing a picture costs in the test PC,
// guest instructions per decoded byte and DOS read calls, for photo-like and
// flat pictures of the sizes that matter, with GLANCE's 16,000-byte work
// area and with the kit's own 2,048-byte buffer. Fails when a photo-like or
// flat picture takes more than 6 instructions a byte; dithered pictures
// (a run flag every third byte or so) are shown as the worst case.
//   kit_benchmark KITSHOW.EXE
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>
#include "picture_files.h"
#include "testpc/machine.h"

namespace {

constexpr double kMostPerByte = 6.0;

struct Case {
    const char* file;
    const char* kind;
    testpc::Adapter adapter;
};

long Value(const std::string& out, const std::string& name) {
    std::istringstream words(out);
    for (std::string w; words >> w;)
        if (w.rfind(name + "=", 0) == 0) return std::stol(w.substr(name.size() + 1));
    return -9999;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kit_benchmark KITSHOW.EXE\n");
        return 2;
    }
    using testpc::Adapter;
    const Case cases[] = {
        {"S07.PCX", "photo", Adapter::VgaColour}, {"D07.PCX", "dither", Adapter::VgaColour},
        {"F07.PCX", "flat", Adapter::VgaColour},  {"S08.PCX", "photo", Adapter::VgaColour},
        {"D08.PCX", "dither", Adapter::VgaColour}, {"F08.PCX", "flat", Adapter::VgaColour},
        {"S12.PCX", "photo", Adapter::Tseng},     {"D12.PCX", "dither", Adapter::Tseng},
        {"F12.PCX", "flat", Adapter::Tseng},      {"S13.PCX", "photo", Adapter::Tseng},
        {"D13.PCX", "dither", Adapter::Tseng},    {"F13.PCX", "flat", Adapter::Tseng},
    };
    bool ok = true;
    std::printf("%-8s %-6s %-12s %10s %10s %8s %9s %9s\n", "picture", "kind", "size", "bytes",
                "instr.", "per byte", "reads 16K", "reads 2K");
    for (const Case& c : cases) {
        std::vector<uint8_t> file = pictures::ReadFile(pictures::Path(c.file));
        const int width = (file[8] | file[9] << 8) - (file[4] | file[5] << 8) + 1;
        const int height = (file[10] | file[11] << 8) - (file[6] | file[7] << 8) + 1;
        const int planes = file[0x41], bits = file[3];
        const long decoded = long(planes) * (file[0x42] | file[0x43] << 8) * height;
        uint64_t instructions = 0;
        long reads[2] = {0, 0};
        for (int area = 0; area < 2; ++area) {
            testpc::MachineConfig config;
            config.adapter = c.adapter;
            testpc::Machine pc(config);
            pc.Files().AddFile(c.file, file);
            std::string tail = std::string(" ") + c.file + " auto " + (area == 0 ? "16000" : "0");
            pc.RunProgram(pc.AddProgram(argv[1]), tail, testpc::Until::KeyWait());
            int counter = pc.CountInstructionsIn(0, 0x100000);
            pc.PressKey("Enter");
            pc.Run(testpc::Until::KeyWait());
            if (area == 0) instructions = pc.InstructionsCounted(counter);
            pc.PressKey("Enter");
            pc.Run(testpc::Until::KeyWait());
            reads[area] = Value(pc.Stdout(), "reads");
            if (Value(pc.Stdout(), "draw") != 0) {
                std::printf("%s: drawing failed: %s\n", c.file, pc.Stdout().c_str());
                ok = false;
            }
        }
        double perByte = double(instructions) / double(decoded);
        char size[32];
        std::snprintf(size, sizeof size, "%dx%dx%d", width, height, 1 << (bits * planes));
        std::printf("%-8s %-6s %-12s %10ld %10llu %8.2f %9ld %9ld\n", c.file, c.kind, size, decoded,
                    static_cast<unsigned long long>(instructions), perByte, reads[0], reads[1]);
        if (perByte > kMostPerByte && std::string(c.kind) != "dither") ok = false;
    }
    return ok ? 0 : 1;
}
