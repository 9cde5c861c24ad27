// GLANCE's image display on the test PC: the hot key, the picture picked,
// Enter; then either the picture in its mode or a message, and after a key
// the interrupted program's text screen, cursor and mode as they were.
#include "glance_fixture.h"
#include "picture_files.h"

namespace glance_test {
namespace {

using testpc::Adapter;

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

void PrintTo(const MessageCase& c, std::ostream* os) { *os << testpc::AdapterName(c.adapter) << " " << c.file; }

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
    Keys("Space", 8);
    ExpectProgramBack();
}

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
    Keys("Space", 8);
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
    Keys("Space", 8);
    ExpectProgramBack();
}


// The start-up code lies over the kit work area and is gone once GLANCE is
// resident: poisoned there (invalid opcodes, no character of a name), the
// pop-ups still list, show a picture converted through the whole work area
// and come back; the first pop-up leaves none of those bytes behind.
TEST_F(ShowImageTest, StartUpCodeOverTheWorkAreaIsNeverUsedAfterInstalling) {
    config.adapter = Adapter::EgaColour;
    StartWithPicture("T24.PCX");
    const uint16_t start = GlanceSymbol("__setup_start"), end = GlanceSymbol("__setup_end");
    const uint16_t area = GlanceSymbol("KitWorkArea");
    ASSERT_GT(end, start) << "no start-up code laid over the work area";
    ASSERT_GE(start, area);
    ASSERT_LE(end, area + 16002) << "beyond the listing's part of the work area";
    const uint32_t at = testpc::Machine::Linear(glanceSegment, start);
    const size_t bytes = size_t(end - start);
    pc().WriteBytes(at, std::vector<uint8_t>(bytes, 0xFF));
    Keys("Alt+V", 12);
    ASSERT_TRUE(PickerShown()) << pc().ScreenUtf8();
    Keys("Esc", 8);
    ASSERT_FALSE(PickerShown());
    std::vector<uint8_t> left = pc().ReadBytes(at, bytes);
    EXPECT_EQ(std::count(left.begin(), left.end(), uint8_t(0xFF)), 0) << "stale start-up bytes";
    PickIt();
    ASSERT_TRUE(pc().GraphicsShown()) << pc().ScreenUtf8();
    EXPECT_EQ(pc().VideoMode(), 0x0D);
    Keys("Space", 8);
    ExpectProgramBack();
}

// A program with 43 or 50 rows gets all of them back after a picture, in
// the same text mode and font.
TEST_F(ShowImageTest, TallTextScreenComesBackWhole) {
    for (Adapter adapter : {Adapter::VgaColour, Adapter::EgaColour}) {
        SCOPED_TRACE(testpc::AdapterName(adapter));
        testpc::MachineConfig config;
        config.adapter = adapter;
        testpc::Machine m(config);
        m.Files().AddHostFile("A.PCX", pictures::Path("D05.PCX"));
        ASSERT_EQ(m.RunProgram(m.AddProgram(kGlanceExe)).reason, testpc::StopReason::Resident);
        m.RunProgram(m.AddProgram(SHOW_VICTIM_EXE), " 03T", testpc::Until::Ticks(30));
        const int rows = adapter == Adapter::VgaColour ? 50 : 43;
        ASSERT_EQ(m.TextRows(), rows);
        std::vector<uint8_t> screen = m.ReadBytes(0xB8000, size_t(rows) * 160);
        testpc::Cursor cursor = m.CursorState();

        m.PressKeys("Alt+V");
        m.Run(testpc::Until::Ticks(12));
        m.PressKeys("Enter");
        m.Run(testpc::Until::KeyWait());
        ASSERT_TRUE(m.GraphicsShown());
        EXPECT_EQ(m.VideoMode(), 0x10);
        m.PressKeys("Space");
        m.Run(testpc::Until::Ticks(8));
        EXPECT_EQ(m.VideoMode(), 3);
        EXPECT_EQ(m.TextRows(), rows);
        EXPECT_TRUE(m.ReadBytes(0xB8000, size_t(rows) * 160) == screen);
        EXPECT_EQ(m.CursorState().row, cursor.row);
        EXPECT_EQ(m.CursorState().column, cursor.column);
    }
}

// --- pictures shown ---------------------------------------------------------

// How a shown picture is judged against its encoder's decode.
enum class Judge {
    Indexes,    // every pixel's colour number is the file's
    Dac,        // and the colours are the file's, to the DAC's 6 bits
    Ega64,      // and the colours are the EGA's 64 levels of the file's (c >> 6)
    Standard16, // the file's colour numbers in the 16 standard colours
    TwoColours, // white where the file has the brighter of its two colours
    Near,       // converted (true colour, dithered): close in 4x4 averages
    Grey,       // no end palette: each index shown as its grey level
};

struct ShownCase {
    const char* name;
    testpc::Adapter adapter;
    const char* file;
    uint8_t mode;        // BIOS mode byte while it is shown (Hercules: 7)
    int width, height;   // the mode's screen
    uint32_t pageStart;  // display memory offset of the page shown (per plane)
    Judge judge;
    bool et3000 = false, paradiseWithoutName = false;
};

void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.name; }

class ShowImageShown : public ShowImageTest, public ::testing::WithParamInterface<ShownCase> {
protected:
    // The file's colour numbers, read back from its reference (or its twin's).
    std::vector<int> FileIndexes(const pictures::Entry& e, int& width, int& height) {
        const pictures::Entry* source = &e;
        std::vector<pictures::Entry> list = pictures::List();
        if (e.reference == "-") source = pictures::Find(list, e.twin);
        pictures::Rgb reference = pictures::ReadPnm(pictures::Path(source->reference));
        std::vector<uint8_t> palette = pictures::FilePalette(pictures::ReadFile(pictures::Path(source->file)));
        width = reference.width;
        height = reference.height;
        std::vector<int> indexes(size_t(width) * size_t(height), -1);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint8_t* c = reference.At(x, y);
                for (size_t i = 0; i + 2 < palette.size(); i += 3)
                    if (palette[i] == c[0] && palette[i + 1] == c[1] && palette[i + 2] == c[2]) {
                        indexes[size_t(y) * size_t(width) + size_t(x)] = int(i / 3);
                        break;
                    }
            }
        return indexes;
    }
};

constexpr uint32_t kStandardColours[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

int Channel(uint32_t rgb, int c) { return int(rgb >> (16 - 8 * c) & 0xFF); }

bool DeepMode(uint8_t mode) {
    for (uint8_t deep : {0x13, 0x2D, 0x2E, 0x30, 0x5E, 0x5F, 0x66, 0x67, 0x69})
        if (mode == deep) return true;
    return false;
}


// The picture, drawn only into its page and shown there, as the file holds
// it; after a key the program's text screen, cursor and mode.
TEST_P(ShowImageShown, DrawnIntoItsPageAndShownAsTheFileHoldsIt) {
    const ShownCase& c = GetParam();
    config.adapter = c.adapter;
    // Enter runs the whole picture: a 640x480 true-colour one in chosen
    // colours takes about 190 million instructions.
    config.instructionBudget = 400'000'000;
    if (c.et3000) config.tsengChip = testpc::TsengChip::Et3000;
    if (c.paradiseWithoutName) config.paradiseName = false;
    StartWithPicture(c.file);
    std::vector<pictures::Entry> list = pictures::List();
    const pictures::Entry* entry = pictures::Find(list, c.file);
    ASSERT_NE(entry, nullptr);

    Keys("Alt+V", 12);
    ASSERT_TRUE(PickerShown()) << pc().ScreenUtf8();
    // From here to the key only the kit writes video memory: its page only.
    const uint32_t pixels = uint32_t(c.width) * uint32_t(c.height);
    uint32_t pageBytes = pixels / 8;                          // a plane of a planar mode
    if (c.mode == 0x04 || c.mode == 0x06) pageBytes = 0x4000;  // both interleaved halves
    if (DeepMode(c.mode)) pageBytes = pixels;
    // Switching the Hercules card to graphics clears both pages; page 0 is
    // checked to be blank below instead.
    const bool hercules = c.adapter == Adapter::Hercules;
    const testpc::AddressRange page = hercules ? testpc::AddressRange{0, 0x10000}
                                               : testpc::AddressRange{c.pageStart, c.pageStart + pageBytes};
    pc().GuardVideoWrites(testpc::VideoWriteGuard{false, {page}});
    Press("Enter");
    pc().GuardVideoWrites({});

    ASSERT_TRUE(pc().GraphicsShown()) << pc().ScreenUtf8();
    if (hercules) {
        int written = 0;
        for (uint32_t at = 0; at < 0x8000; ++at) written += pc().DisplayByte(at) != 0;
        EXPECT_EQ(written, 0) << "bytes drawn into Hercules page 0";
    }
    EXPECT_EQ(pc().VideoMode(), c.mode);
    testpc::IndexFrame frame = pc().Frame();
    testpc::RgbImage shown = pc().Render();
    ASSERT_EQ(frame.width, c.width);
    ASSERT_EQ(frame.height, c.height);
    SaveArtefact(std::string("show_") + c.name + ".png");

    int width = 0, height = 0;
    std::vector<int> indexes = FileIndexes(*entry, width, height);
    const pictures::Entry* decoded = entry->reference == "-" ? pictures::Find(list, entry->twin) : entry;
    pictures::Rgb reference = pictures::ReadPnm(pictures::Path(decoded->reference));
    const int w = std::min(width, c.width), h = std::min(height, c.height);
    std::vector<uint8_t> palette = pictures::FilePalette(pictures::ReadFile(pictures::Path(decoded->file)));
    const int brighter = palette[3] + palette[4] + palette[5] >= palette[0] + palette[1] + palette[2] ? 1 : 0;
    int wrongIndex = 0, wrongColour = 0;
    std::vector<long> blockError(3 * size_t((w + 3) / 4) * size_t((h + 3) / 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int expected = indexes[size_t(y) * size_t(width) + size_t(x)];
            uint32_t rgb = shown.Pixel(x, y);
            const uint8_t* want = reference.At(x, y);
            int far = 0, offEga = 0;
            for (int ch = 0; ch < 3; ++ch) {
                far = std::max(far, std::abs(Channel(rgb, ch) - int(want[ch])));
                offEga += Channel(rgb, ch) != (want[ch] >> 6) * 0x55;
                blockError[3 * (size_t(y / 4) * size_t((w + 3) / 4) + size_t(x / 4)) + size_t(ch)] +=
                    Channel(rgb, ch) - int(want[ch]);
            }
            switch (c.judge) {
                case Judge::Indexes:
                    if (frame.At(x, y) != expected) ++wrongIndex;
                    break;
                case Judge::Dac:
                    if (frame.At(x, y) != expected) ++wrongIndex;
                    if (far > 4) ++wrongColour;
                    break;
                case Judge::Ega64:
                    if (frame.At(x, y) != expected) ++wrongIndex;
                    if (offEga) ++wrongColour;
                    break;
                case Judge::Standard16:
                    if (frame.At(x, y) != expected) ++wrongIndex;
                    if (expected >= 0 && rgb != kStandardColours[expected & 15]) ++wrongColour;
                    break;
                case Judge::TwoColours:
                    if ((frame.At(x, y) != 0) != (expected == brighter)) ++wrongIndex;
                    break;
                case Judge::Grey: {
                    if (frame.At(x, y) != expected) ++wrongIndex;
                    if (Channel(rgb, 0) != Channel(rgb, 1) || Channel(rgb, 1) != Channel(rgb, 2) ||
                        std::abs(Channel(rgb, 0) - expected) > 4)
                        ++wrongColour;
                    break;
                }
                case Judge::Near:
                    break;
            }
        }
    EXPECT_EQ(wrongIndex, 0) << "pixels with another colour number than the file's";
    EXPECT_EQ(wrongColour, 0) << "pixels whose colour is off";
    if (c.judge == Judge::Near) {
        long total = 0;
        for (long e : blockError) total += std::abs(e) / 16;
        EXPECT_LT(total / long(blockError.size()), c.mode == 0x0D ? 40 : 16) << "mean error of a 4x4 block's colour";
    }
    // Beyond a smaller picture the screen stays blank.
    for (int y = 0; y < c.height; ++y)
        for (int x = (y < h ? w : 0); x < c.width; ++x)
            ASSERT_EQ(frame.At(x, y), 0) << "at " << x << "," << y;

    Keys("Space", 8);
    ExpectProgramBack();
}

const ShownCase kShownCases[] = {
    // One row per display type on the adapter that shows it.
    {"t00_cga", Adapter::Cga, "D00.PCX", 0x04, 320, 200, 0, Judge::Indexes},
    {"t01_cga", Adapter::Cga, "D01.PCX", 0x06, 640, 200, 0, Judge::TwoColours},
    {"t02_ega", Adapter::EgaColour, "D02.PCX", 0x0D, 320, 200, 0x2000, Judge::Indexes},
    {"t03_ega", Adapter::EgaColour, "D03.PCX", 0x0E, 640, 200, 0x4000, Judge::Indexes},
    {"t04_egamono", Adapter::EgaMono, "D04.PCX", 0x0F, 640, 350, 0x8000, Judge::TwoColours},
    {"t05_ega", Adapter::EgaColour, "D05.PCX", 0x10, 640, 350, 0x8000, Judge::Ega64},
    {"t06_vga", Adapter::VgaColour, "D06.PCX", 0x11, 640, 480, 0, Judge::TwoColours},
    {"t07_vga", Adapter::VgaColour, "D07.PCX", 0x12, 640, 480, 0, Judge::Dac},
    {"t08_vga", Adapter::VgaColour, "D08.PCX", 0x13, 320, 200, 0, Judge::Dac},
    {"t09_hercules", Adapter::Hercules, "D09.PCX", 0x07, 720, 348, 0x8000, Judge::TwoColours},
    {"t10_tseng", Adapter::Tseng, "D10.PCX", 0x29, 800, 600, 0, Judge::Dac},
    {"t11_tseng", Adapter::Tseng, "D11.PCX", 0x2D, 640, 350, 0, Judge::Dac},
    {"t12_tseng", Adapter::Tseng, "D12.PCX", 0x2E, 640, 480, 0, Judge::Dac},
    {"t13_tseng", Adapter::Tseng, "D13.PCX", 0x30, 800, 600, 0, Judge::Dac},
    {"t14_paradise", Adapter::Paradise, "D10.PCX", 0x58, 800, 600, 0, Judge::Dac},
    {"t15_paradise", Adapter::Paradise, "D15.PCX", 0x59, 800, 600, 0, Judge::TwoColours},
    {"t16_paradise", Adapter::Paradise, "D16.PCX", 0x5E, 640, 400, 0, Judge::Dac},
    {"t17_paradise", Adapter::Paradise, "D12.PCX", 0x5F, 640, 480, 0, Judge::Dac},
    {"t18_video7", Adapter::Video7, "D10.PCX", 0x62, 800, 600, 0, Judge::Dac},
    {"t19_video7", Adapter::Video7, "D16.PCX", 0x66, 640, 400, 0, Judge::Dac},
    {"t20_video7", Adapter::Video7, "D12.PCX", 0x67, 640, 480, 0, Judge::Dac},
    {"t21_video7", Adapter::Video7, "D13.PCX", 0x69, 800, 600, 0, Judge::Dac},
    // The same types on the other adapters that show them.
    {"t00_ega", Adapter::EgaColour, "D00.PCX", 0x04, 320, 200, 0, Judge::Indexes},
    {"t04_ega", Adapter::EgaColour, "D04.PCX", 0x0F, 640, 350, 0x8000, Judge::TwoColours},
    {"t05_vga", Adapter::VgaColour, "D05.PCX", 0x10, 640, 350, 0x8000, Judge::Ega64},
    {"t06_mcga", Adapter::McgaColour, "D06.PCX", 0x11, 640, 480, 0, Judge::TwoColours},
    {"t08_mcga", Adapter::McgaColour, "D08.PCX", 0x13, 320, 200, 0, Judge::Dac},
    {"t12_et3000", Adapter::Tseng, "D12.PCX", 0x2E, 640, 480, 0, Judge::Dac, true},
    {"t17_paradise_vga_sign", Adapter::Paradise, "D12.PCX", 0x5F, 640, 480, 0, Judge::Dac, false, true},
    // A VGA without the Super VGA chip: the standard mode of as many colours,
    // the picture cut at its edges.
    {"fallback12_vga", Adapter::VgaColour, "D12.PCX", 0x13, 320, 200, 0, Judge::Dac},
    {"fallback10_vga", Adapter::VgaColour, "D10.PCX", 0x12, 640, 480, 0, Judge::Dac},
    {"fallback15_vga", Adapter::VgaColour, "D15.PCX", 0x12, 640, 480, 0, Judge::Dac},  // 2 colours typed as Tseng 16
    // The header's own resolution fields are no screen: typed by its size.
    {"dpi300_vga", Adapter::VgaColour, "R300.PCX", 0x12, 640, 480, 0, Judge::Dac},
    {"res0_tseng", Adapter::Tseng, "RES0.PCX", 0x2E, 640, 480, 0, Judge::Dac},
    {"dpi300_tseng", Adapter::Tseng, "DPI300.PCX", 0x2E, 640, 480, 0, Judge::Dac},
    // No type fits: VGA 640x480x16, cut at the screen's edge.
    {"big_vga", Adapter::VgaColour, "BIG16.PCX", 0x12, 640, 480, 0, Judge::Dac},
    {"small_vga", Adapter::VgaColour, "SMALL16.PCX", 0x12, 640, 480, 0, Judge::Dac},
    // Other depths than their type's.
    {"t24_vga", Adapter::VgaColour, "T24.PCX", 0x13, 320, 200, 0, Judge::Near},
    {"a32_vga", Adapter::VgaColour, "A32.PCX", 0x13, 320, 200, 0, Judge::Near},
    {"t24_ega", Adapter::EgaColour, "T24.PCX", 0x0D, 320, 200, 0x2000, Judge::Near},
    {"t24n_tseng", Adapter::Tseng, "T24N.PCX", 0x2E, 640, 480, 0, Judge::Near},
    // 256 colours of a size no type has: the smallest 256-colour mode that holds it.
    {"odd256_tseng", Adapter::Tseng, "ODD256N.PCX", 0x2D, 640, 350, 0, Judge::Dac},
    {"nopal8_vga", Adapter::VgaColour, "NOPAL8.PCX", 0x13, 320, 200, 0, Judge::Grey},
    // Header palettes that stand for the default one.
    {"version3_ega", Adapter::EgaColour, "V3.PCX", 0x0D, 320, 200, 0x2000, Judge::Standard16},
    {"onecolour_ega", Adapter::EgaColour, "ONECOL.PCX", 0x0D, 320, 200, 0x2000, Judge::Standard16},
};

std::string ShownCaseName(const ::testing::TestParamInfo<ShownCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Cases, ShowImageShown, ::testing::ValuesIn(kShownCases), ShownCaseName);

}  // namespace
}  // namespace glance_test
