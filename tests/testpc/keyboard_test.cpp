// The keyboard controller and the BIOS keyboard services as programs see them.
#include "testpc/fixture.h"
#include "testpc/keys.h"

namespace {

class KeyboardTest : public testpc::TestPc {
protected:
    // Runs the idle guest until the BIOS has taken the keys; returns the buffer's words.
    std::vector<uint16_t> BufferAfter(const std::string& keys) {
        pc().PressKeys(keys);
        pc().Run(testpc::Until::Ticks(3));
        std::vector<uint16_t> words;
        for (uint16_t head = pc().ReadWord(0x40, 0x1A); head != pc().ReadWord(0x40, 0x1C);) {
            words.push_back(pc().ReadWord(0x40, head));
            head = uint16_t(head + 2 >= pc().ReadWord(0x40, 0x82) ? pc().ReadWord(0x40, 0x80) : head + 2);
        }
        pc().WriteWord(0x40, 0x1A, pc().ReadWord(0x40, 0x1C));
        return words;
    }
};

TEST_F(KeyboardTest, ScanCodesBecomeBiosKeyWordsWithShiftStates) {
    config.instructionsPerTick = 2000;
    Start(GUEST_DIR "/idle.COM", "", testpc::Until::Ticks(1));
    struct Case {
        const char* keys;
        std::vector<uint16_t> words;
    };
    const Case cases[] = {
        {"a", {0x1E61}},           {"Shift+a", {0x1E41}},     {"Ctrl+C", {0x2E03}},
        {"Alt+V", {0x2F00}},       {"F5", {0x3F00}},          {"Shift+F1", {0x5400}},
        {"Alt+F10", {0x7100}},     {"PgDn", {0x5100}},        {"Ctrl+Left", {0x7300}},
        {"Enter", {0x1C0D}},       {"Esc", {0x011B}},         {"Alt+1", {0x7800}},
        {"?", {0x353F}},           {"Backspace", {0x0E08}},   {"Ctrl+Shift+V", {0x2F16}},
        {"CapsLock,a,Shift+a,CapsLock", {0x1E41, 0x1E61}},
        {"NumLock,Home,NumLock,Home", {0x4737, 0x4700}},
        {"Ctrl+Break", {0x0000}},
    };
    for (const Case& c : cases) EXPECT_EQ(BufferAfter(c.keys), c.words) << c.keys;
}

TEST_F(KeyboardTest, HeldModifiersShowInTheShiftFlags) {
    Start(GUEST_DIR "/idle.COM", "", testpc::Until::Ticks(1));
    pc().KeyDown("Alt");
    pc().KeyDown("RShift");
    pc().Run(testpc::Until::Ticks(2));
    EXPECT_EQ(pc().ReadByte(0x40, 0x17) & 0x0F, 0x09);
    pc().KeyUp("Alt");
    pc().KeyDown("Ctrl");
    pc().Run(testpc::Until::Ticks(2));
    EXPECT_EQ(pc().ReadByte(0x40, 0x17) & 0x0F, 0x05);
    pc().SendScanCodes(testpc::ScanCodesForKey("CapsLock"));
    pc().Run(testpc::Until::Ticks(2));
    EXPECT_EQ(pc().ReadByte(0x40, 0x17) & 0x4F, 0x45) << "Caps Lock toggled, Ctrl and right Shift still held";
}

TEST_F(KeyboardTest, BlockingReadIsWokenByAKey) {
    auto r = Start(GUEST_DIR "/getkey.COM", "", testpc::Until::KeyWait());
    ASSERT_EQ(r.reason, testpc::StopReason::WaitingForKey);
    uint32_t ticksBefore = pc().BiosTicks();
    r = Continue(testpc::Until::Ticks(5));
    EXPECT_EQ(r.reason, testpc::StopReason::TicksElapsed) << "still waiting, time goes on";
    EXPECT_GT(pc().BiosTicks(), ticksBefore) << "timer interrupts run while INT 16h waits";
    pc().TypeText("k");
    r = Continue(testpc::Until::Exit());
    EXPECT_EQ(r.reason, testpc::StopReason::Exited);
    EXPECT_EQ(r.returnCode, 'k');
}

TEST_F(KeyboardTest, KeyWaitAlsoStopsAtAPollThatFindsNoKey) {
    // l: mov ah,1; int 16h; jz l; mov ah,0; int 16h; mov ah,4Ch; int 21h
    pc().Files().AddFile("\\POLL.COM", std::vector<uint8_t>{0xB4, 0x01, 0xCD, 0x16, 0x74, 0xFA, 0xB4, 0x00, 0xCD,
                                                              0x16, 0xB4, 0x4C, 0xCD, 0x21});
    auto r = StartDos("POLL.COM", "", testpc::Until::KeyWait());
    ASSERT_EQ(r.reason, testpc::StopReason::WaitingForKey);
    pc().TypeText("z");
    r = Continue(testpc::Until::KeyWait());
    EXPECT_EQ(r.reason, testpc::StopReason::Exited) << "the pending key is no reason to stop";
    EXPECT_EQ(r.returnCode, 'z');
}

TEST_F(KeyboardTest, KeysPutInTheBufferAreReadWithoutTheController) {
    pc().PutKeyInBuffer(0x1C0D);
    auto r = Start(GUEST_DIR "/getkey.COM");
    EXPECT_EQ(r.returnCode, 0x0D);
}

TEST_F(KeyboardTest, KeyNamesThatDoNotExistAreRejected) {
    EXPECT_THROW(testpc::ScanCodesForKey("Alt+Nope"), std::invalid_argument);
    EXPECT_EQ(testpc::ScanCodesForKey("Ctrl+Shift+V"),
              (std::vector<uint8_t>{0x1D, 0x2A, 0x2F, 0xAF, 0xAA, 0x9D}));
}

}  // namespace
