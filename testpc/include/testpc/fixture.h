// GoogleTest fixture around the test PC: configure, add files, run, look.
//
//   class LeafletTest : public testpc::TestPc {};
//   TEST_F(LeafletTest, PagesDown) {
//       config.adapter = testpc::Adapter::Cga;        // before the first pc() call
//       Start(LEAFLET_EXE, "", testpc::Until::KeyWait());
//       pc().PressKey("PgDn");
//       Continue();                                   // until it waits again
//       EXPECT_EQ(Row(1).substr(0, 4), "PGUP");
//   }
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "testpc/machine.h"

namespace testpc {

class TestPc : public ::testing::Test {
protected:
    // Edit before the first call of pc(); the machine is built from it then.
    MachineConfig config;
    // DOS's own "Abort, Retry, Fail?" prompts the test expects; any other
    // number fails the test at its end (a real PC would have shown them).
    int dosPromptsExpected = 0;

    void TearDown() override {
        if (machine_)
            EXPECT_EQ(machine_->DosPromptsShown(), dosPromptsExpected)
                << "DOS's critical-error prompt appeared on the screen";
    }

    Machine& pc() {
        if (!machine_) machine_ = std::make_unique<Machine>(config);
        return *machine_;
    }
    // Copies the host executable onto drive C: and runs it with the tail.
    RunResult Start(const std::filesystem::path& hostExe, const std::string& tail = "",
                    Until until = Until::Exit()) {
        return last_ = pc().RunProgram(pc().AddProgram(hostExe), tail, until);
    }
    // Runs a program already on drive C:.
    RunResult StartDos(const std::string& dosPath, const std::string& tail = "", Until until = Until::Exit()) {
        return last_ = pc().RunProgram(dosPath, tail, until);
    }
    // Goes on from where the machine stands (default: until it waits for a key again).
    RunResult Continue(Until until = Until::KeyWait()) { return last_ = pc().Run(until); }
    // Presses the keys ("Alt+V,Down,Enter") and runs until the guest waits for a key again.
    RunResult Press(std::string_view keys) {
        pc().PressKeys(keys);
        return Continue();
    }
    const RunResult& Last() const { return last_; }
    std::string Row(int row) { return pc().RowText(row); }
    std::string RowUtf8(int row) { return pc().RowUtf8(row); }
    // The screen as it shows, text or graphics, at the mode's own size; and as palette indexes.
    RgbImage Screenshot() { return pc().Render(); }
    IndexFrame Frame() { return pc().Frame(); }
    // Writes a screenshot next to the test binary, named after the test: handy when a test fails.
    std::filesystem::path Shot(const std::string& suffix = "") {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::filesystem::path file =
            std::string(info->test_suite_name()) + "." + info->name() + suffix + ".png";
        pc().SaveScreenshot(file);
        return file;
    }

private:
    std::unique_ptr<Machine> machine_;
    RunResult last_;
};

}  // namespace testpc
