// testpc: runs DOS programs in the test PC and prints the final text screen
// (or, in a graphics mode, its mode and size); --shot saves either as a PNG.
//
//   testpc [--adapter NAME] [--tseng et4000|et3000] [--paradise-name yes|no]
//          [--dos 5.0] [--mouse present|absent|nomouse] [--dir FOLDER]
//          [--keys "Alt+V,Down,Enter"] [--ticks N] [--shot out.png] [--stdout]
//          PROGRAM.EXE [tail...] [-- PROGRAM2.EXE [tail...]]...
//
// Programs run one after another on the same machine (a resident one stays).
// The last program runs until it ends or waits for a key; then the keys are
// pressed one by one (each followed by two timer ticks and a run until the
// guest waits again) and
// the machine runs for --ticks more timer ticks.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "testpc/keys.h"
#include "testpc/machine.h"

namespace {

void Usage() {
    std::cerr << "usage: testpc [--adapter vga|vgamono|ega|egamono|cga|mda|hercules|mcga|mcgamono|tseng|paradise|video7]\n"
                 "              [--tseng et4000|et3000] [--paradise-name yes|no]\n"
                 "              [--dos MAJOR.MINOR] [--mouse present|absent|nomouse] [--dir FOLDER]\n"
                 "              [--keys \"Alt+V,Down,Enter\"] [--ticks N] [--shot out.png] [--stdout]\n"
                 "              PROGRAM.EXE [tail...] [-- PROGRAM2.EXE [tail...]]...\n";
}

struct ProgramRun {
    std::string path;
    std::string tail;
};

}  // namespace

int main(int argc, char** argv) {
    testpc::MachineConfig config;
    std::vector<std::string> folders;
    std::string keys, shot;
    uint64_t ticks = 0;
    bool printStdout = false;
    std::vector<ProgramRun> programs;
    try {
        int i = 1;
        auto value = [&](const char* option) -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(std::string(option) + " needs a value");
            return argv[++i];
        };
        for (; i < argc && programs.empty(); ++i) {
            std::string a = argv[i];
            if (a == "--adapter") config.adapter = testpc::ParseAdapter(value("--adapter"));
            else if (a == "--dir") folders.push_back(value("--dir"));
            else if (a == "--keys") keys = value("--keys");
            else if (a == "--ticks") ticks = std::stoull(value("--ticks"));
            else if (a == "--shot") shot = value("--shot");
            else if (a == "--stdout") printStdout = true;
            else if (a == "--tseng") {
                std::string v = value("--tseng");
                if (v == "et4000") config.tsengChip = testpc::TsengChip::Et4000;
                else if (v == "et3000") config.tsengChip = testpc::TsengChip::Et3000;
                else throw std::invalid_argument("unknown --tseng " + v);
            } else if (a == "--paradise-name") {
                std::string v = value("--paradise-name");
                if (v != "yes" && v != "no") throw std::invalid_argument("--paradise-name takes yes or no");
                config.paradiseName = v == "yes";
            }
            else if (a == "--dos") {
                std::string v = value("--dos");
                config.dosMajor = uint8_t(std::stoi(v));
                size_t dot = v.find('.');
                config.dosMinor = dot == std::string::npos ? 0 : uint8_t(std::stoi(v.substr(dot + 1)));
            } else if (a == "--mouse") {
                std::string v = value("--mouse");
                if (v == "present") config.mouse = testpc::MouseMode::Present;
                else if (v == "absent") config.mouse = testpc::MouseMode::Absent;
                else if (v == "nomouse") config.mouse = testpc::MouseMode::NoMouse;
                else throw std::invalid_argument("unknown --mouse " + v);
            } else if (a == "-h" || a == "--help") {
                Usage();
                return 0;
            } else if (a.rfind("--", 0) == 0) {
                throw std::invalid_argument("unknown option " + a);
            } else {
                programs.push_back({a, ""});
            }
        }
        for (; i < argc; ++i) {
            std::string a = argv[i];
            if (a == "--" && i + 1 < argc) {
                programs.push_back({argv[++i], ""});
            } else {
                programs.back().tail += " " + a;
            }
        }
        if (programs.empty()) {
            Usage();
            return 2;
        }

        testpc::Machine pc(config);
        for (auto& f : folders) pc.Files().AddHostFolder(f);
        testpc::RunResult result;
        for (size_t p = 0; p < programs.size(); ++p) {
            std::string dosPath = programs[p].path;
            if (std::filesystem::is_regular_file(dosPath)) dosPath = pc.AddProgram(dosPath);
            bool last = p + 1 == programs.size();
            // The last one runs until it waits for a key (or, with --ticks and no keys, for that long).
            testpc::Until until = !last ? testpc::Until::Exit()
                                  : (ticks && keys.empty()) ? testpc::Until::Ticks(ticks)
                                                            : testpc::Until::KeyWait();
            result = pc.RunProgram(dosPath, programs[p].tail, until);
        }
        if (!keys.empty()) {
            for (auto codes = testpc::ScanCodesForKeyList(keys); !codes.empty();) {
                // One key at a time: its make and break codes and the modifiers around it.
                size_t n = 0;
                int depth = 0;
                do {
                    uint8_t c = codes[n++];
                    depth += (c & 0x80) ? -1 : 1;
                } while (n < codes.size() && depth > 0);
                pc.SendScanCodes({codes.begin(), codes.begin() + long(n)});
                codes.erase(codes.begin(), codes.begin() + long(n));
                // Two ticks first, so work that waits for the timer (a resident
                // program's pop-up) happens before the next wait for a key.
                pc.Run(testpc::Until::Ticks(2));
                result = pc.Run(testpc::Until::KeyWait());
            }
        }
        if (ticks && !keys.empty()) result = pc.Run(testpc::Until::Ticks(ticks));
        if (pc.GraphicsShown()) {
            testpc::IndexFrame frame = pc.Frame();
            std::cout << "(graphics, mode " << std::hex << int(pc.VideoMode()) << std::dec << "h, " << frame.width << "x"
                      << frame.height << ")\n";
        } else {
            std::cout << pc.ScreenUtf8() << "\n";
        }
        if (printStdout) std::cout << "--- stdout ---\n" << pc.Stdout();
        if (!shot.empty()) pc.SaveScreenshot(shot);
        std::cerr << "testpc: " << testpc::StopReasonName(result.reason);
        if (result.reason == testpc::StopReason::Exited || result.reason == testpc::StopReason::Resident)
            std::cerr << ", return code " << int(result.returnCode);
        std::cerr << "\n";
        return result.reason == testpc::StopReason::Exited ? result.returnCode : 0;
    } catch (const testpc::GuestFault& e) {
        std::cerr << "testpc: guest fault: " << e.what() << "\n";
        return 3;
    } catch (const std::exception& e) {
        std::cerr << "testpc: " << e.what() << "\n";
        return 2;
    }
}
