// The keyboard controller and the BIOS keyboard services as programs see them.
#include "probe.h"
#include "testpc/fixture.h"
#include "testpc/keys.h"

namespace {

// The tests in one body share the fixture's machine, so keys, toggles and buffer contents carry
// over from one step to the next.
class KeyboardTest : public testpc::TestPc {
protected:
    // Runs the idle guest until the BIOS has taken the keys; returns the buffer's words.
    std::vector<uint16_t> BufferAfter(const std::string& keys) {
        pc().PressKeys(keys);
        pc().Run(testpc::Until::Ticks(3));
        std::vector<uint16_t> words;
        // Walks the BIOS ring buffer from head (001Ah) to tail (001Ch). The limits come from 0080h
        // and 0082h: with a buffer from 1Eh to 3Eh, the word after 3Ch is at 1Eh again. The
        // machine stands still meanwhile, so the tail does not move.
        for (uint16_t head = pc().ReadWord(0x40, 0x1A); head != pc().ReadWord(0x40, 0x1C);) {
            words.push_back(pc().ReadWord(0x40, head));
            head = uint16_t(head + 2 >= pc().ReadWord(0x40, 0x82) ? pc().ReadWord(0x40, 0x80) : head + 2);
        }
        // Setting head to tail empties the buffer without moving the tail. The next keys go in
        // where the last ones stopped, so a long list of cases does wrap round the ring.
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
    // The high byte is the scan code and the low byte the character, 0 where a key has none. Cases
    // that use Caps Lock or Num Lock press it twice, since a toggle left on would change the cases
    // after it. With Caps Lock on, Shift+a gives the small letter, 1E61h.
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

// In 0040:0017 bit 0 is right Shift, bit 2 Ctrl, bit 3 Alt and bit 6 Caps Lock. Alt with right
// Shift is 08h + 01h = 09h; with Ctrl in place of Alt it is 05h, and Caps Lock makes that 45h.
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
    // These codes press and release Caps Lock, so only its toggle stays, while the keys held by
    // KeyDown are untouched.
    pc().SendScanCodes(testpc::ScanCodesForKey("CapsLock"));
    pc().Run(testpc::Until::Ticks(2));
    EXPECT_EQ(pc().ReadByte(0x40, 0x17) & 0x4F, 0x45) << "Caps Lock toggled, Ctrl and right Shift still held";
}

TEST_F(KeyboardTest, BlockingReadIsWokenByAKey) {
    auto r = Start(GUEST_DIR "/getkey.COM", "", testpc::Until::KeyWait());
    ASSERT_EQ(r.reason, testpc::StopReason::WaitingForKey);
    uint32_t ticksBefore = pc().BiosTicks();
    // No key has been sent, so this run can only end by its tick limit. It shows that the wait
    // does not stop the clock.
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
    // The same stop condition as before, but now the poll finds the key, AH=00h takes it and the
    // program ends. AH=4Ch changes only AH, so the character left in AL becomes the return code.
    r = Continue(testpc::Until::KeyWait());
    EXPECT_EQ(r.reason, testpc::StopReason::Exited) << "the pending key is no reason to stop";
    EXPECT_EQ(r.returnCode, 'z');
}

TEST_F(KeyboardTest, KeysPutInTheBufferAreReadWithoutTheController) {
    // The word goes in before the program starts, and no scan code is sent. The return code is its
    // low byte, 0Dh.
    pc().PutKeyInBuffer(0x1C0D);
    auto r = Start(GUEST_DIR "/getkey.COM");
    EXPECT_EQ(r.returnCode, 0x0D);
}

TEST_F(KeyboardTest, KeyNamesThatDoNotExistAreRejected) {
    EXPECT_THROW(testpc::ScanCodesForKey("Alt+Nope"), std::invalid_argument);
    // Modifiers go down in the order written, then the key; releases come in reverse order. A
    // release is the press code plus 80h: 2Fh becomes AFh.
    EXPECT_EQ(testpc::ScanCodesForKey("Ctrl+Shift+V"),
              (std::vector<uint8_t>{0x1D, 0x2A, 0x2F, 0xAF, 0xAA, 0x9D}));
}

}  // namespace

namespace {

class EnhancedKeyboard : public KeyboardTest {};

// Keys sent with the E0 prefix: grey keys independent of NumLock and Shift,
// right Ctrl and Alt in their own bits.
TEST_F(EnhancedKeyboard, GreyKeysAndRightModifiers) {
    config.instructionsPerTick = 2000;
    Start(GUEST_DIR "/idle.COM", "", testpc::Until::Ticks(1));
    struct Case {
        const char* name;
        std::vector<uint8_t> codes;
        std::vector<uint16_t> words;
    };
    // Raw scan codes, so that the E0 prefix is under the test's control. 45h, C5h is Num Lock
    // pressed and released, sent again at the end to restore the toggle. A low byte of E0h marks a
    // grey key: 48E0h against 4838h, the digit 8, from the keypad. The two keypad keys have E0h in
    // the high byte and keep their character.
    const Case cases[] = {
        {"grey Up with NumLock", {0x45, 0xC5, 0xE0, 0x48, 0xE0, 0xC8, 0x45, 0xC5}, {0x48E0}},
        {"keypad Up with NumLock", {0x45, 0xC5, 0x48, 0xC8, 0x45, 0xC5}, {0x4838}},
        {"grey PgDn with Shift", {0x2A, 0xE0, 0x51, 0xE0, 0xD1, 0xAA}, {0x51E0}},
        {"fake shifts around a grey key", {0xE0, 0x2A, 0xE0, 0x47, 0xE0, 0xC7, 0xE0, 0xAA}, {0x47E0}},
        {"right Ctrl with C", {0xE0, 0x1D, 0x2E, 0xAE, 0xE0, 0x9D}, {0x2E03}},
        {"right Alt with V", {0xE0, 0x38, 0x2F, 0xAF, 0xE0, 0xB8}, {0x2F00}},
        {"Ctrl with grey Left", {0x1D, 0xE0, 0x4B, 0xE0, 0xCB, 0x9D}, {0x73E0}},
        {"Alt with grey Home", {0x38, 0xE0, 0x47, 0xE0, 0xC7, 0xB8}, {0x9700}},
        {"keypad Enter and slash", {0xE0, 0x1C, 0xE0, 0x9C, 0xE0, 0x35, 0xE0, 0xB5}, {0xE00D, 0xE02F}},
    };
    for (const Case& c : cases) {
        pc().SendScanCodes(c.codes);
        // The codes are already sent; the empty string adds no keys, and the call just lets the
        // BIOS run and collects the words.
        EXPECT_EQ(BufferAfter(""), c.words) << c.name;
    }
    // Held: right Ctrl in 0040:0096 bit 2, left Alt in 0040:0018 bit 1; both in 0040:0017.
    pc().SendScanCodes({0xE0, 0x1D, 0x38});
    pc().Run(testpc::Until::Ticks(3));
    // Bits 2 and 3 of 0040:0096 are right Ctrl and right Alt. Only the first is set, because 38h
    // came without the prefix and so is left Alt.
    EXPECT_EQ(pc().ReadByte(0x40, 0x96) & 0x0C, 0x04);
    EXPECT_EQ(pc().ReadByte(0x40, 0x18) & 0x03, 0x02);
    EXPECT_EQ(pc().ReadByte(0x40, 0x17) & 0x0C, 0x0C);
    pc().SendScanCodes({0x1D, 0xE0, 0x9D});  // left Ctrl down, right Ctrl up: Ctrl still held
    pc().Run(testpc::Until::Ticks(3));
    EXPECT_EQ(pc().ReadByte(0x40, 0x96) & 0x0C, 0x00);
    // Bit 2 of 0040:0017 stands for either Ctrl key, so releasing the right one must not clear it
    // while the left is down.
    EXPECT_EQ(pc().ReadByte(0x40, 0x17) & 0x04, 0x04);
}

// INT 16h: what the standard and the extended functions make of the words.
TEST(KeyboardServices, StandardFunctionsTranslateOrDropExtendedKeys) {
    struct Case {
        uint16_t stored;
        uint16_t function;
        uint16_t ax;  // answered
    };
    // Functions 00h and 01h turn the word into what an older keyboard would give: 48E0h becomes
    // 4800h, E00Dh the main Enter 1C0Dh, and E02Fh the main slash 352Fh. Functions 10h and 11h
    // answer with the stored word unchanged.
    const Case cases[] = {
        {0x48E0, 0x0000, 0x4800}, {0x48E0, 0x1000, 0x48E0}, {0x48E0, 0x0100, 0x4800},
        {0x48E0, 0x1100, 0x48E0}, {0xE00D, 0x0100, 0x1C0D}, {0xE02F, 0x0000, 0x352F},
        {0xE00D, 0x1000, 0xE00D},
    };
    for (const Case& c : cases) {
        // A fresh machine for each case, as 01h and 11h only look at a key and would leave it for
        // the next one.
        testpc::Machine pc;
        pc.PutKeyInBuffer(c.stored);
        EXPECT_EQ(probe::Call(pc, 0x16, c.function).ax, c.ax) << std::hex << c.stored << " " << c.function;
    }
    testpc::Machine pc;
    pc.PutKeyInBuffer(0x8500);  // F11: the extended functions only
    pc.PutKeyInBuffer(0x1E61);
    EXPECT_EQ(probe::Call(pc, 0x16, 0x0100).ax, 0x1E61) << "01h skips F11";
    // Reading must give the same word that the look at the buffer promised, with F11 out of the
    // way.
    EXPECT_EQ(probe::Call(pc, 0x16, 0x0000).ax, 0x1E61);
    // Right Ctrl held: INT 16h 12h reports it in AH bit 2, not as left Ctrl.
    pc.WriteByte(0x40, 0x96, uint8_t(pc.ReadByte(0x40, 0x96) | 0x04));
    // The flags are written straight into the BIOS data area, with the left Ctrl bit in 0040:0018
    // not set. AL repeats 0040:0017, 04h, and AH carries right Ctrl in bit 2, together 0404h.
    pc.WriteByte(0x40, 0x17, 0x04);
    EXPECT_EQ(probe::Call(pc, 0x16, 0x1200).ax, 0x0404);
}

// The BIOS issues the user tick with interrupts enabled; Ctrl-Break finds the buffer
// emptied at INT 1Bh, and the 0000h word comes after it.
TEST_F(KeyboardTest, UserTickHasInterruptsOnAndCtrlBreakStoresItsWordAfterInt1Bh) {
    // The two ticks let the guest get going before Ctrl-Break arrives; it then runs on to its end.
    Start(GUEST_DIR "/kbdint.COM", "", testpc::Until::Ticks(2));
    pc().PressKey("Ctrl+Break");
    ASSERT_EQ(Continue(testpc::Until::Exit()).reason, testpc::StopReason::Exited);
    // The guest leaves its findings at offsets 200h, 202h and 204h of its own segment, which are
    // read here after it has exited. 0200h in the first word is the interrupt flag, bit 9; the
    // other two are equal when the buffer is empty.
    const uint16_t psp = pc().Program().psp;
    EXPECT_TRUE(pc().ReadWord(psp, 0x200) & 0x0200) << "IF set when INT 1Ch was issued";
    EXPECT_EQ(pc().ReadWord(psp, 0x202), pc().ReadWord(psp, 0x204)) << "the buffer is empty at INT 1Bh";
    const uint16_t head = pc().ReadWord(0x40, 0x1A);
    // Tail equal to head + 2 means one word as long as the head is not in the last slot, where the
    // tail would wrap to the start.
    EXPECT_EQ(pc().ReadWord(0x40, 0x1C), head + 2) << "one word in the buffer now";
    EXPECT_EQ(pc().ReadWord(0x40, head), 0x0000);
}

}  // namespace
