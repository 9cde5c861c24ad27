// GLANCE's image display on the test PC: the hot key, the picture picked,
// Enter; then either the picture in its mode or a message, and after a key
// the interrupted program's text screen, cursor and mode as they were.
#include "glance_fixture.h"
#include "picture_files.h"

namespace glance_test {
namespace {

const std::string kVga = "This image requires a VGA screen.";
const std::string kEga = "This image requires an EGA screen.";
const std::string kCga = "This image requires a CGA screen.";
const std::string kHercules = "This image requires a Hercules screen.";
const std::string kNotValid = "This image isn't a VALID Graphics PCX file.";
const std::string kPrompt = "Press any key to continue!";

// The picked file is A.PCX: it sorts before GLANCE.EXE and VICTIM.EXE.
constexpr const char* kPicked = "A.PCX";

class ShowImageTest : public GlanceTest {
protected:
    std::vector<uint8_t> programScreen;
    testpc::Cursor programCursor;
    uint8_t programMode = 0;

    void StartWith(const std::vector<uint8_t>& picture) {
        pc().Files().AddFile(kPicked, picture);
        StartGlance();
        StartVictim();
        programMode = pc().VideoMode();
        programScreen = TextScreenOfMode();
        programCursor = pc().CursorState();
    }
    void StartWithPicture(const std::string& file) { StartWith(pictures::ReadFile(pictures::Path(file))); }
    // The hot key and Enter on the first name; runs until GLANCE waits for a key.
    void PickIt() {
        Keys("Alt+V", 12);
        ASSERT_TRUE(PickerShown()) << pc().ScreenUtf8();
        Press("Enter");
    }
    std::vector<uint8_t> TextScreenOfMode() {
        uint16_t segment = pc().VideoMode() == 7 ? 0xB000 : 0xB800;
        return pc().ReadBytes(testpc::Machine::Linear(segment, 0), 4000);
    }
    std::string Text(int row, int column, size_t length) { return Row(row).substr(size_t(column - 1), length); }

    // The message on row 2 and the prompt on row 4 from column 3, on a screen
    // cleared with attribute 07h; the cursor behind the prompt.
    void ExpectMessage(const std::string& message) {
        EXPECT_EQ(Text(2, 3, message.size()), message) << pc().ScreenUtf8();
        EXPECT_EQ(Text(4, 3, kPrompt.size()), kPrompt);
        for (int row = 1; row <= 25; ++row)
            for (int column = 1; column <= 80; ++column) {
                bool inMessage = row == 2 && column >= 3 && column < 3 + int(message.size());
                bool inPrompt = row == 4 && column >= 3 && column < 3 + int(kPrompt.size());
                if (inMessage || inPrompt) continue;
                ASSERT_EQ(pc().CharAt(row, column), ' ') << "row " << row << " column " << column;
                ASSERT_EQ(pc().AttributeAt(row, column), 0x07) << "row " << row << " column " << column;
            }
        testpc::Cursor cursor = pc().CursorState();
        EXPECT_EQ(cursor.row, 4);
        EXPECT_EQ(cursor.column, 3 + int(kPrompt.size()));
    }
    // After the key: the program's mode, text screen and cursor.
    void ExpectProgramBack() {
        EXPECT_EQ(KernelByte("PopupActive"), 0);
        EXPECT_EQ(pc().VideoMode(), programMode);
        EXPECT_TRUE(TextScreenOfMode() == programScreen) << pc().ScreenUtf8();
        testpc::Cursor cursor = pc().CursorState();
        EXPECT_EQ(cursor.row, programCursor.row);
        EXPECT_EQ(cursor.column, programCursor.column);
    }
};

std::vector<uint8_t> NotAPicture() {
    std::string text = "This file only has a PCX name.\r\n";
    return std::vector<uint8_t>(text.begin(), text.end());
}
// Begins like a PCX file but is shorter than its header.
std::vector<uint8_t> ShortPicture() {
    std::vector<uint8_t> bytes = pictures::ReadFile(pictures::Path("D07.PCX"));
    bytes.resize(127);
    return bytes;
}

struct MessageCase {
    testpc::Adapter adapter;
    const char* file;  // a test picture; "-" not a PCX file, "short" a cut header
    const std::string* message;
};

class ShowImageMessage : public ShowImageTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(ShowImageMessage, SaysWhyAndWaitsForAKey) {
    const MessageCase& c = GetParam();
    config.adapter = c.adapter;
    std::string file = c.file;
    if (file == "-") StartWith(NotAPicture());
    else if (file == "short") StartWith(ShortPicture());
    else StartWithPicture(file);
    PickIt();
    ExpectMessage(*c.message);
    Press("Space");
    ExpectProgramBack();
}

using testpc::Adapter;
const MessageCase kMessageCases[] = {
    // Not a picture, on every adapter.
    {Adapter::Mda, "-", &kNotValid},        {Adapter::Hercules, "-", &kNotValid},
    {Adapter::Cga, "-", &kNotValid},        {Adapter::EgaMono, "-", &kNotValid},
    {Adapter::EgaColour, "-", &kNotValid},  {Adapter::VgaColour, "-", &kNotValid},
    {Adapter::VgaMono, "-", &kNotValid},    {Adapter::McgaColour, "-", &kNotValid},
    {Adapter::McgaMono, "-", &kNotValid},   {Adapter::Tseng, "-", &kNotValid},
    {Adapter::Paradise, "-", &kNotValid},   {Adapter::Video7, "-", &kNotValid},
    {Adapter::VgaColour, "short", &kNotValid}, {Adapter::Mda, "short", &kNotValid},
    // What a picture needs, where the display lacks it.
    {Adapter::EgaColour, "D07.PCX", &kVga},  // 640x480x16
    {Adapter::McgaColour, "D07.PCX", &kVga},
    {Adapter::EgaColour, "BIG16.PCX", &kVga},  // fits no type: 640x480x16
    {Adapter::EgaColour, "D08.PCX", &kVga},   // 320x200x256
    {Adapter::EgaColour, "D12.PCX", &kVga},   // Super VGA
    {Adapter::Cga, "D05.PCX", &kEga},         // 640x350x16
    {Adapter::McgaColour, "D02.PCX", &kEga},  // 320x200x16: no planes on an MCGA
    {Adapter::EgaMono, "D05.PCX", &kEga},
    {Adapter::Mda, "D00.PCX", &kCga},         // 320x200x4
    {Adapter::Hercules, "D00.PCX", &kCga},
    {Adapter::EgaMono, "D01.PCX", &kCga},
    {Adapter::VgaColour, "D09.PCX", &kHercules},  // 720x348
    {Adapter::EgaColour, "D09.PCX", &kHercules},
    {Adapter::Mda, "D09.PCX", &kHercules},
    {Adapter::Hercules, "D07.PCX", &kVga},
};

std::string MessageCaseName(const ::testing::TestParamInfo<MessageCase>& info) {
    std::string file = info.param.file;
    if (file == "-") file = "notpcx";
    file = file.substr(0, file.find('.'));
    return std::string(testpc::AdapterName(info.param.adapter)) + "_" + file;
}

INSTANTIATE_TEST_SUITE_P(Cases, ShowImageMessage, ::testing::ValuesIn(kMessageCases), MessageCaseName);

// The file went between the listing and Enter.
TEST_F(ShowImageTest, VanishedFileIsNotValid) {
    StartWithPicture("D07.PCX");
    Keys("Alt+V", 12);
    ASSERT_TRUE(PickerShown());
    ASSERT_TRUE(pc().Files().Remove("\\A.PCX"));
    Press("Enter");
    ExpectMessage(kNotValid);
    Press("Space");
    ExpectProgramBack();
}

// Ctrl-Break leaves the BIOS key word 0 in the buffer: it is taken, but
// the message stays until a real key.
TEST_F(ShowImageTest, KeyCodeZeroDoesNotEndTheWait) {
    StartWith(NotAPicture());
    PickIt();
    ExpectMessage(kNotValid);
    pc().PutKeyInBuffer(0x0000);
    Ticks(6);
    EXPECT_EQ(pc().ReadWord(0x40, 0x1A), pc().ReadWord(0x40, 0x1C)) << "the key word 0 was not taken";
    ExpectMessage(kNotValid);
    Press("Space");
    ExpectProgramBack();
}

}  // namespace
}  // namespace glance_test
