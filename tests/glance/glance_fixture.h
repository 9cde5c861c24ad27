// The test PC with GLANCE resident and a program for it to interrupt.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "testpc/fixture.h"

namespace glance_test {

inline const std::filesystem::path kGlanceExe = GLANCE_EXE;
inline const std::filesystem::path kGlanceMap = GLANCE_MAP;
inline const std::filesystem::path kVictimExe = VICTIM_EXE;
inline const std::filesystem::path kArtefacts = ARTEFACT_DIR;
inline const std::filesystem::path kGuests = GUEST_DIR;

// Offset of a symbol in GLANCE's segment, from its link map: a global's own
// line, or the line after the section the link gave a static of that
// (mangled) name. The whole program is optimised at link time, so a symbol
// may vanish or be renamed: either, or two candidates, fail the test.
inline uint16_t GlanceSymbol(const std::string& name) {
    static std::map<std::string, uint16_t> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::ifstream map(kGlanceMap);
    std::vector<std::string> lines;
    for (std::string line; std::getline(map, line);) lines.push_back(line);
    std::map<uint16_t, std::string> found;  // offset, the line that gave it
    for (size_t i = 0; i < lines.size(); ++i) {
        std::istringstream words(lines[i]);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        bool global = w.size() >= 2 && w[0].rfind("0x", 0) == 0 && w[1] == name;
        bool section = w.size() == 1 && w[0].size() > name.size() && w[0][0] == '.' &&
                       w[0].compare(w[0].size() - name.size(), name.size(), name) == 0 && i + 1 < lines.size();
        if (global) found[uint16_t(std::stoul(w[0], nullptr, 16))] = lines[i];
        if (section) {
            std::istringstream next(lines[i + 1]);
            std::string address;
            next >> address;
            if (address.rfind("0x", 0) == 0) found[uint16_t(std::stoul(address, nullptr, 16))] = w[0];
        }
    }
    if (found.size() == 1) return cache[name] = found.begin()->first;
    std::string candidates;
    for (const auto& [offset, line] : found) candidates += "\n  " + line;
    ADD_FAILURE() << (found.empty() ? "no symbol " : "more than one symbol ") << name << " in " << kGlanceMap
                  << candidates;
    return 0;
}

// Double-line frame characters.
constexpr uint8_t kTopLeft = 0xC9, kTopRight = 0xBB, kBottomLeft = 0xC8, kBottomRight = 0xBC;
constexpr uint8_t kHorizontal = 0xCD, kVertical = 0xBA;

class GlanceTest : public testpc::TestPc {
private:
    static constexpr uint8_t kStackPaint = 0xA5;
    uint16_t stackBottom = 0, stackTop = 0;
    // Nothing on GLANCE's own stack outlives the start-up: each pop-up
    // begins at its top.
    void PaintStack() {
        stackBottom = GlanceSymbol("__bss_end");
        stackTop = GlanceSymbol("__segment_end");
        ASSERT_GT(stackTop, stackBottom);
        pc().WriteBytes(testpc::Machine::Linear(glanceSegment, stackBottom),
                        std::vector<uint8_t>(size_t(stackTop - stackBottom), kStackPaint));
    }

protected:
    uint16_t glanceSegment = 0;  // where GLANCE's image (and its kernel block) lies
    uint16_t glancePsp = 0;      // the resident GLANCE's own PSP
    uint16_t victimSegment = 0;
    uint16_t victimStop = 0;

    // Starts GLANCE and expects it to stay resident.
    void StartGlance(const std::string& tail = "") {
        testpc::RunResult result = Start(kGlanceExe, tail);
        ASSERT_EQ(result.reason, testpc::StopReason::Resident) << pc().Stdout();
        ASSERT_EQ(result.returnCode, 0);
        glanceSegment = pc().Program().loadSegment;
        glancePsp = pc().Program().psp;
        PaintStack();
    }

    // On a real PC the BIOS services GLANCE calls and the interrupt handlers
    // that nest into a pop-up run on GLANCE's stack too; the test PC's BIOS
    // does not. So every test that makes GLANCE resident checks at its end
    // that the pop-ups' deepest use left this much of the stack untouched.
    // (The test PC's DOS runs its INT 13h and INT 16h calls on the caller's
    // stack where DOS would use its own: DOS paths count a little more.)
    static constexpr size_t kStackReserve = 256;
    void TearDown() override {
        if (stackBottom != 0) {
            std::vector<uint8_t> stack = pc().ReadBytes(testpc::Machine::Linear(glanceSegment, stackBottom),
                                                        size_t(stackTop - stackBottom));
            size_t untouched = 0;
            while (untouched < stack.size() && stack[untouched] == kStackPaint) ++untouched;
            EXPECT_GE(untouched, kStackReserve) << "GLANCE's pop-ups used " << stack.size() - untouched
                                                << " of its " << stack.size() << " stack bytes";
        }
        TestPc::TearDown();
    }

    // Starts the program GLANCE interrupts ("" loops, "K" reads keys) and
    // learns where its stop flag lies.
    void StartVictim(const std::string& tail = "") {
        pc().ClearStdout();
        Start(kVictimExe, tail, testpc::Until::Ticks(2));
        std::string out = pc().Stdout();
        size_t at = out.find("STOP=");
        ASSERT_NE(at, std::string::npos) << out;
        victimSegment = uint16_t(std::stoul(out.substr(at + 5, 4), nullptr, 16));
        victimStop = uint16_t(std::stoul(out.substr(at + 10, 4), nullptr, 16));
    }
    void StopVictim() { pc().WriteByte(victimSegment, victimStop, 1); }

    // Runs a guest program of tests/glance/guests (SLOWKBD, ...) and returns
    // its PSP segment, where a .COM's data offsets apply.
    uint16_t StartGuest(const std::string& name, const std::string& tail = "",
                        testpc::Until until = testpc::Until::Exit()) {
        testpc::RunResult result = Start(kGuests / (name + ".COM"), tail, until);
        if (until.kind == testpc::Until::Kind::Exit)
            EXPECT_EQ(result.reason, testpc::StopReason::Resident) << name;
        return pc().Program().psp;
    }

    void Ticks(uint64_t n) { Continue(testpc::Until::Ticks(n)); }
    void Keys(std::string_view keys, uint64_t ticks = 4) {
        pc().PressKeys(keys);
        Ticks(ticks);
    }

    uint8_t KernelByte(const char* field) { return pc().ReadByte(glanceSegment, GlanceSymbol(field)); }
    uint16_t KernelWord(const char* field) { return pc().ReadWord(glanceSegment, GlanceSymbol(field)); }
    void SetKernelByte(const char* field, uint8_t v) { pc().WriteByte(glanceSegment, GlanceSymbol(field), v); }
    int16_t ClosingKey() { return int16_t(KernelWord("closingKeyE")); }
    std::string ChosenName() {
        uint16_t at = GlanceSymbol("chosenNameE");
        uint16_t length = pc().ReadWord(glanceSegment, at);
        std::string name;
        for (uint16_t i = 0; i < length && i < 12; ++i) name += char(pc().ReadByte(glanceSegment, uint16_t(at + 2 + i)));
        return name;
    }

    // Which handler started the running pop-up: the offset Activate returns
    // to (TimerServed or IdleServed), from the interrupted program's stack.
    uint16_t ActivatedFrom() {
        uint16_t stack = GlanceSymbol("SavedStack");
        uint16_t ss = pc().ReadWord(glanceSegment, stack), sp = pc().ReadWord(glanceSegment, uint16_t(stack + 2));
        return pc().ReadWord(ss, uint16_t(sp + 2 + 32 + 8));  // flags, eight 32-bit registers, four segments
    }

    // The DOS InDOS flag, as GLANCE's kernel found it.
    void SetInDos(uint8_t value) {
        uint16_t offset = KernelWord("InDosPointer");
        uint16_t segment = pc().ReadWord(glanceSegment, uint16_t(GlanceSymbol("InDosPointer") + 2));
        pc().WriteByte(segment, offset, value);
    }

    bool PickerShown() { return pc().CharAt(2, 62) == kTopLeft && pc().CharAt(2, 75) == kTopRight; }
    // The 12 characters of a list line.
    std::string ListLine(int row) { return Row(row).substr(62, 12); }

    std::vector<uint8_t> TextScreen() {
        return pc().ReadBytes(testpc::Machine::Linear(0xB800, 0), 4000);
    }
    void SaveArtefact(const std::string& name) {
        std::filesystem::create_directories(kArtefacts);
        pc().SaveScreenshot(kArtefacts / name);
    }
};

}  // namespace glance_test
