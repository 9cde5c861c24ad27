// The pop-up body's screen work on the test PC: which text segment it saves,
// how many rows it blanks on each adapter, and what it gives back.
#include "glance_fixture.h"

namespace glance_test {
namespace {

struct ScreenCase {
    testpc::Adapter adapter;
    int rows;           // text rows the interrupted program uses
    uint16_t segment;   // where its text screen lies
};

// Every cell differs from a blank one (space, attribute 7).
std::vector<uint8_t> Pattern(int rows) {
    std::vector<uint8_t> cells(size_t(rows) * 160);
    for (size_t i = 0; i < cells.size(); i += 2) {
        cells[i] = uint8_t('A' + (i / 2) % 26);
        cells[i + 1] = uint8_t(0x1E + (i / 160) % 2);
    }
    return cells;
}

bool Blank(testpc::Machine& m, int row, int column) {
    return m.CharAt(row, column) == ' ' && m.AttributeAt(row, column) == 7;
}

// Rows the picker's clear left standing, checked left of the frame.
std::vector<int> RowsNotBlanked(testpc::Machine& m, int rows) {
    std::vector<int> left;
    for (int row = 1; row <= rows; ++row)
        for (int column = 1; column <= 61; ++column)
            if (!Blank(m, row, column)) {
                left.push_back(row);
                break;
            }
    return left;
}

// The screen segment follows the CRT controller (monochrome: B000h); the
// clear covers the rows an EGA or VGA reports, 25 elsewhere; every row comes
// back, the rows beyond 25 by way of the kit work area's last 4,000 bytes.
TEST(GlancePopupScreen, SavedClearedAndRestoredByAdapterAndRows) {
    const ScreenCase cases[] = {
        {testpc::Adapter::VgaColour, 25, 0xB800}, {testpc::Adapter::VgaColour, 50, 0xB800},
        {testpc::Adapter::EgaColour, 43, 0xB800}, {testpc::Adapter::Cga, 25, 0xB800},
        {testpc::Adapter::Mda, 25, 0xB000},       {testpc::Adapter::Hercules, 25, 0xB000},
        {testpc::Adapter::EgaMono, 25, 0xB000},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(std::string(testpc::AdapterName(c.adapter)) + ", " + std::to_string(c.rows) + " rows");
        testpc::MachineConfig config;
        config.adapter = c.adapter;
        testpc::Machine m(config);
        ASSERT_EQ(m.RunProgram(m.AddProgram(kGlanceExe)).reason, testpc::StopReason::Resident);
        m.RunProgram(m.AddProgram(kVictimExe), "", testpc::Until::Ticks(2));
        if (c.rows != 25) {
            m.WriteByte(0x40, 0x84, uint8_t(c.rows - 1));
            m.WriteWord(0x40, 0x4C, 0x2000);
            ASSERT_EQ(m.TextRows(), c.rows);
        }
        std::vector<uint8_t> screen = Pattern(c.rows);
        m.WriteBytes(testpc::Machine::Linear(c.segment, 0), screen);
        m.WriteWord(0x40, 0x50, 0x0B27);  // page 0 cursor: row 12, column 40

        m.PressKeys("Alt+V");
        m.Run(testpc::Until::Ticks(12));
        ASSERT_EQ(m.CharAt(2, 62), kTopLeft) << m.ScreenUtf8();
        EXPECT_EQ(RowsNotBlanked(m, c.rows), std::vector<int>{});

        m.PressKeys("Esc");
        m.Run(testpc::Until::Ticks(4));
        EXPECT_EQ(m.ReadBytes(testpc::Machine::Linear(c.segment, 0), screen.size()), screen);
        testpc::Cursor cursor = m.CursorState();
        EXPECT_EQ(cursor.row, 12);
        EXPECT_EQ(cursor.column, 40);
    }
}

// The program shows page 1: the picker stands on that page, and its cells
// (all rows) and its cursor come back; page 0 is not touched. (An empty
// directory: the "No files" line moves that page's cursor meanwhile.)
class GlanceDisplayPage : public GlanceTest {
protected:
    void PageOneComesBack(int rows, uint16_t pageBytes) {
        pc().Files().AddDirectory("\\SUB");
        StartGlance();
        StartVictim("S");
        pc().WriteByte(0x40, 0x84, uint8_t(rows - 1));
        pc().WriteWord(0x40, 0x4C, pageBytes);
        pc().WriteByte(0x40, 0x62, 1);
        pc().WriteWord(0x40, 0x4E, pageBytes);
        std::vector<uint8_t> page0(size_t(rows) * 160, 0x55), page1 = Pattern(rows);
        pc().WriteBytes(testpc::Machine::Linear(0xB800, 0), page0);
        pc().WriteBytes(testpc::Machine::Linear(0xB800, pageBytes), page1);
        pc().WriteWord(0x40, 0x50, 0x0B27);  // page 0: row 12, column 40
        pc().WriteWord(0x40, 0x52, 0x0406);  // page 1: row 5, column 7
        Keys("Alt+V");
        ASSERT_TRUE(PickerShown()) << "the picker stands on the page shown\n" << pc().ScreenUtf8();
        ASSERT_EQ(ListLine(3), "No files    ");
        EXPECT_EQ(RowsNotBlanked(pc(), rows), std::vector<int>{});
        Keys("Esc");
        EXPECT_FALSE(PickerShown());
        EXPECT_EQ(pc().ReadBytes(testpc::Machine::Linear(0xB800, pageBytes), page1.size()), page1);
        EXPECT_EQ(pc().ReadBytes(testpc::Machine::Linear(0xB800, 0), page0.size()), page0);
        testpc::Cursor cursor = pc().CursorState();
        EXPECT_EQ(cursor.row, 5);
        EXPECT_EQ(cursor.column, 7);
        EXPECT_EQ(pc().ReadWord(0x40, 0x50), 0x0B27) << "page 0's cursor";
    }
};

TEST_F(GlanceDisplayPage, PageOneOf25RowsComesBackWithItsCursor) { PageOneComesBack(25, 0x1000); }
TEST_F(GlanceDisplayPage, PageOneOf50RowsComesBackWithItsCursor) { PageOneComesBack(50, 0x2000); }

class GlanceConsoleInput : public GlanceTest {};

// DOS waiting in a character function, with interrupt 28h kept from GLANCE
// (its vector leads straight to an IRET): InDOS is set, and the timer
// serves the request because the kernel knows DOS is in console input.
TEST_F(GlanceConsoleInput, TimerServesTheRequestDuringDosCharacterInput) {
    StartGlance();
    Ticks(2);
    ASSERT_TRUE(pc().AtPrompt());
    ASSERT_EQ(pc().InDosFlag(), 1) << "the prompt waits inside DOS";
    const uint32_t idle = testpc::Machine::Linear(0, 0x28 * 4);
    const std::vector<uint8_t> glanceIdle = pc().ReadBytes(idle, 4);
    const uint16_t iret = GlanceSymbol("IgnoreBreak");
    pc().WriteBytes(idle, {uint8_t(iret), uint8_t(iret >> 8), uint8_t(glanceSegment), uint8_t(glanceSegment >> 8)});

    pc().PressKeys("Alt+V");
    Ticks(3);
    EXPECT_EQ(KernelWord("RequestTicks"), 0);
    EXPECT_TRUE(PickerShown()) << pc().ScreenUtf8();
    Keys("Esc");
    EXPECT_FALSE(PickerShown());
    pc().WriteBytes(idle, glanceIdle);
}

}  // namespace
}  // namespace glance_test
