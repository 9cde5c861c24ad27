// Runs a scenario of the toolkit's DOS test program in the test PC and
// reads back its "name=value" report.
#pragma once
#include <cstdint>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "testpc/fixture.h"

namespace toolkit_test {

using Report = std::map<std::string, std::string>;

// One map per output line. Words are name=value or name=[text]; the text
// runs to the first ']' and may hold blanks. Words without '=' map to "".
inline std::vector<Report> ParseReport(const std::string& out) {
    std::vector<Report> lines;
    // The program ends its lines with CR LF; a bare LF may sit inside a text.
    size_t start = 0;
    while (start < out.size()) {
        size_t stop = out.find("\r\n", start);
        if (stop == std::string::npos) stop = out.size();
        std::string line = out.substr(start, stop - start);
        start = stop + 2;
        Report words;
        size_t at = 0;
        while (at < line.size()) {
            if (line[at] == ' ') {
                ++at;
                continue;
            }
            size_t end = line.find(' ', at);
            size_t eq = line.find('=', at);
            if (eq == std::string::npos || (end != std::string::npos && eq > end)) {
                if (end == std::string::npos) end = line.size();
                words[line.substr(at, end - at)] = "";
                at = end;
                continue;
            }
            std::string name = line.substr(at, eq - at);
            size_t valueEnd = line[eq + 1] == '[' ? line.find(']', eq) + 1 : line.find(' ', eq);
            if (valueEnd == std::string::npos || valueEnd == 0) valueEnd = line.size();
            words[name] = line.substr(eq + 1, valueEnd - eq - 1);
            at = valueEnd;
        }
        lines.push_back(words);
    }
    return lines;
}

class ToolkitPc : public testpc::TestPc {
protected:
    // Every scenario ends within a few million instructions: fail a hang fast.
    ToolkitPc() { config.instructionBudget = 20'000'000; }

    // Runs "TKTEST.EXE tail" to its end and returns its report.
    std::vector<Report> RunScenario(const std::string& tail) {
        pc().ClearStdout();
        Start(TKTEST_EXE, " " + tail);
        EXPECT_EQ(Last().reason, testpc::StopReason::Exited) << tail;
        EXPECT_EQ(Last().returnCode, 0) << tail;
        return ParseReport(pc().Stdout());
    }

    // Starts the program, or goes on, for a million instructions: enough to
    // reach its next key wait, which it then polls until a key is queued.
    void StartToWait(const std::string& tail) {
        Start(TKTEST_EXE, " " + tail, testpc::Until::Instructions(1'000'000));
        ASSERT_EQ(Last().reason, testpc::StopReason::InstructionsElapsed) << tail;
    }
    void RunToWait() { Continue(testpc::Until::Instructions(1'000'000)); }

    // Keys straight into the BIOS buffer (scan code high, character low),
    // by the names used in the tests.
    void QueueKeys(const std::string& list) {
        static const std::map<std::string, uint16_t> kBiosKeys = {
            {"Enter", 0x1C0D}, {"Esc", 0x011B},  {"Backspace", 0x0E08}, {"Left", 0x4B00},
            {"Right", 0x4D00}, {"Up", 0x4800},   {"Down", 0x5000},      {"Home", 0x4700},
            {"End", 0x4F00},   {"PgDn", 0x5100}, {"F1", 0x3B00},        {"F5", 0x3F00},
            {"1", 0x0231},     {"2", 0x0332},    {"3", 0x0433},         {"4", 0x0534},
            {"5", 0x0635},     {"7", 0x0837},    {"X", 0x2D58},         {"Y", 0x1559},
            {"Z", 0x2C5A},     {"a", 0x1E61},
        };
        size_t at = 0;
        while (at <= list.size()) {
            size_t comma = list.find(',', at);
            if (comma == std::string::npos) comma = list.size();
            std::string name = list.substr(at, comma - at);
            auto key = kBiosKeys.find(name);
            if (key == kBiosKeys.end()) {
                ADD_FAILURE() << "no BIOS key for " << name;
                return;
            }
            pc().PutKeyInBuffer(key->second);
            at = comma + 1;
        }
    }

    // Every cell of count bytes at segment:0 set to character and attribute.
    void FillMemory(uint16_t segment, uint16_t bytes, uint8_t character, uint8_t attribute) {
        std::vector<uint8_t> cells(bytes);
        for (size_t i = 0; i + 1 < cells.size(); i += 2) {
            cells[i] = character;
            cells[i + 1] = attribute;
        }
        pc().WriteBytes(testpc::Machine::Linear(segment, 0), cells);
    }
    std::vector<uint8_t> Memory(uint16_t segment, uint16_t bytes) {
        return pc().ReadBytes(testpc::Machine::Linear(segment, 0), bytes);
    }
};

// A test name from any text: its letters and digits.
inline std::string NameOf(const std::string& text) {
    std::string name;
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name.empty() ? "empty" : name;
}

inline int Number(const Report& report, const std::string& key) {
    auto it = report.find(key);
    if (it == report.end()) {
        ADD_FAILURE() << "report lacks " << key;
        return -99999;
    }
    return std::stoi(it->second);
}

inline std::string Text(const Report& report, const std::string& key) {
    auto it = report.find(key);
    if (it == report.end()) {
        ADD_FAILURE() << "report lacks " << key;
        return "";
    }
    const std::string& v = it->second;
    return v.size() >= 2 ? v.substr(1, v.size() - 2) : v;
}

}  // namespace toolkit_test
