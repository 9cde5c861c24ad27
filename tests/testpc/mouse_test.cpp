// The mouse driver's software text pointer lives in video memory, as real
// drivers draw it: the cell under it is saved when it appears and put back
// when it goes or moves, whatever the program wrote there meanwhile.
#include "probe.h"
#include "testpc/fixture.h"

namespace {

TEST(MousePointer, TheDriverPutsItsSavedCellBack) {
    testpc::MachineConfig cfg;
    cfg.mouse = testpc::MouseMode::Present;
    testpc::Machine pc(cfg);
    auto cell = [&](int row, int column) { return pc.ReadWord(0xB800, uint16_t(((row - 1) * 80 + column - 1) * 2)); };
    auto put = [&](int row, int column, uint16_t v) {
        pc.WriteWord(0xB800, uint16_t(((row - 1) * 80 + column - 1) * 2), v);
    };
    put(5, 10, 0x1E41);  // 'A' in yellow on blue
    probe::Call(pc, 0x33, 0x0000);
    probe::Call(pc, 0x33, 0x000A, 0, 0x00FF, 0x3000);  // keep the character, attribute 30h
    pc.MoveMouseToCell(5, 10);
    EXPECT_EQ(cell(5, 10), 0x1E41) << "hidden after the reset";
    probe::Call(pc, 0x33, 0x0001);
    EXPECT_EQ(cell(5, 10), 0x3041) << "shown: drawn over the cell";
    put(5, 10, 0x1E42);  // the program writes 'B' under the visible pointer
    probe::Call(pc, 0x33, 0x0002);
    EXPECT_EQ(cell(5, 10), 0x1E41) << "hidden: the saved 'A' comes back over the 'B'";
    probe::Call(pc, 0x33, 0x0001);
    pc.MoveMouseToCell(6, 10);
    EXPECT_EQ(cell(5, 10), 0x1E41) << "moved: the old cell back";
    EXPECT_EQ(cell(6, 10) >> 8, 0x30) << "drawn at the new cell";
    probe::Call(pc, 0x33, 0x0004, 0, 72, 0);  // placed at row 1, column 10 by the program
    EXPECT_EQ(cell(6, 10) >> 8, 0x07);
    EXPECT_EQ(cell(1, 10) >> 8, 0x30);
    put(1, 10, 0x1E43);
    probe::Call(pc, 0x10, 0x0003);  // a mode set clears the screen; nothing old goes back
    EXPECT_EQ(cell(1, 10), 0x3020) << "drawn anew on the cleared screen";
    pc.MoveMouseToCell(2, 1);
    EXPECT_EQ(cell(1, 10), 0x0720);
    EXPECT_TRUE(pc.MouseCursorVisible());
}

}  // namespace
