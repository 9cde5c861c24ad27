// GLANCE: start-up, installation and the pop-up body.
#include "counted_string.h"
#include "hardware.h"
#include "hot_key.h"
#include "pick_list.h"
#include "popup_guard.h"
#include "program.h"
#include "resident_kernel.h"
#include "screen.h"
#include "xfile.h"

namespace {
constexpr uint16_t kScreenBytes = 4000;  // 80 x 25 cells of page 0
constexpr uint16_t kScreenBufferParagraphs = kScreenBytes / 16 + 1;
constexpr uint16_t kMonochromeScreen = 0xB000;
constexpr uint16_t kColourScreen = 0xB800;
constexpr uint8_t kMonochromeCrtcLow = 0xB4;
constexpr int16_t kBannerAttribute = 7;
constexpr uint8_t kBlankAttribute = 7;
constexpr int16_t kEscape = 27;
constexpr uint16_t kPspParagraphs = 0x10;

constexpr uint16_t kPaletteWords = 401;
constexpr uint16_t kKitWorkWords = 10001;
constexpr uint16_t kListingEntries = kKitWorkWords * 2 / sizeof(ListEntry);
}  // namespace

// The image kit's two work areas, kept for GLANCE's whole life. While the
// picker runs the kit is idle, so its work area holds the listing.
union KitWork {
    int16_t words[kKitWorkWords];
    ListEntry listing[kListingEntries];
    constexpr KitWork() : words{} {}
};
static_assert(kListingEntries >= 1025, "room for 1,024 names and the work entry");

int16_t PaletteBuffer[kPaletteWords];
KitWork KitWorkArea;

namespace {
// At a fixed place, so every start with the same hot key finds a resident
// copy whatever its command line.
CountedString<80> Banner;

uint16_t ScreenBuffer;
uint16_t ScreenSegment;

// What the picker chose, for the image display.
ListEntry chosenName;
int16_t closingKey;

struct CursorPlace {
    uint8_t row, column;  // from 1
};

uint8_t ActivePageNumber() {
    Registers regs;
    regs.ax = 0x0F00;
    CallInterrupt(0x10, regs);
    return regs.bh();
}

CursorPlace ReadCursor() {
    Registers regs;
    regs.ax = 0x0300;
    regs.bx = HighLow(ActivePageNumber(), 0);
    CallInterrupt(0x10, regs);
    return CursorPlace{uint8_t(regs.dh() + 1), uint8_t(regs.dl() + 1)};
}

void PlaceCursor(uint8_t page, CursorPlace at) {
    Registers regs;
    regs.ax = 0x0200;
    regs.bx = HighLow(page, 0);
    regs.dx = HighLow(uint8_t(at.row - 1), uint8_t(at.column - 1));
    CallInterrupt(0x10, regs);
}

void Say(TextView line) {
    WriteHandle(1, line);
    WriteHandle(1, Literal("\r\n"));
}

uint16_t ResidentParagraphs() {
    uint32_t top = uint32_t(reinterpret_cast<uintptr_t>(__segment_end));
    return uint16_t(kPspParagraphs + (top + 15) / 16);
}

// Blanks the whole screen (all rows an EGA or VGA shows) and homes the
// cursor on page 0.
void ClearScreen() {
    Registers regs;
    regs.ax = 0x1200;
    regs.bx = 0x0010;
    CallInterrupt(0x10, regs);
    uint8_t rows = 25;
    if (regs.bl() != 0x10) rows = uint8_t(PeekByte(0x40, 0x84) + 1);
    regs = Registers{};
    regs.ax = 0x0F00;
    CallInterrupt(0x10, regs);
    uint8_t columns = regs.ah();
    regs = Registers{};
    regs.ax = 0x0600;
    regs.bx = HighLow(kBlankAttribute, 0);
    regs.dx = HighLow(uint8_t(rows - 1), uint8_t(columns - 1));
    CallInterrupt(0x10, regs);
    PlaceCursor(0, CursorPlace{1, 1});
}

// Ctrl-Break seen by DOS while GLANCE's PSP is current would end GLANCE.
FarAddress ReplaceBreakHandler() {
    Registers regs = CallDos(0x3523);
    FarAddress previous{regs.bx, regs.es};
    regs = Registers{};
    regs.ax = 0x2523;
    regs.dx = uint16_t(reinterpret_cast<uintptr_t>(&IgnoreBreak));
    regs.ds = DataSegment();
    CallInterrupt(0x21, regs);
    return previous;
}

void RestoreBreakHandler(FarAddress previous) {
    Registers regs;
    regs.ax = 0x2523;
    regs.dx = previous.offset;
    regs.ds = previous.segment;
    CallInterrupt(0x21, regs);
}
}  // namespace

extern "C" void PopupBody() {
    // Clearing a graphics screen would destroy the program's picture.
    if (!TextScreenShowing()) {
        Beep();
        PopDown();
    }
    SetTypeAheadAside();
    FarAddress interruptedBreak = ReplaceBreakHandler();
    FarCopy(ScreenBuffer, 0, ScreenSegment, 0, kScreenBytes);
    CursorPlace cursor = ReadCursor();
    ClearScreen();
    FilePicker(chosenName, closingKey, KitWorkArea.listing, kListingEntries);
    if (closingKey != kEscape) {
        // The image display joins here: ShowImage(chosenName, PaletteBuffer,
        // KitWorkArea.words) once the imaging kit is linked.
    }
    ClearScreen();
    FarCopy(ScreenSegment, 0, ScreenBuffer, 0, kScreenBytes);
    PlaceCursor(ActivePageNumber(), cursor);
    RestoreBreakHandler(interruptedBreak);
    PutTypeAheadBack();
    PopDown();
}

extern "C" int ProgramMain() {
    OwnPsp = ProgramPsp();
    DosVersion = CallDos(0x3000).ax;
    if (uint8_t(DosVersion) == 2 && LocateCriticalFlag() == 0) {
        Say(Literal("GLANCE cannot run on this version of DOS."));
        return 1;
    }
    Registers shrink;
    shrink.ax = 0x4A00;
    shrink.bx = ResidentParagraphs();
    shrink.es = OwnPsp;
    CallInterrupt(0x21, shrink);

    const HotKeyChoice& key = ChooseHotKey(CommandTail());
    Banner.Assign(Literal("GLANCE (c) The GLANCE authors - press "));
    Banner.Append(key.name);
    Banner.Append(Literal(" to activate"));

    CursorPlace cursor = ReadCursor();
    WriteHandle(1, Literal("\r\n"));
    PrintAt(Banner.View(), cursor.row, cursor.column, kBannerAttribute);
    WriteHandle(1, Literal("\r\n"));

    Registers buffer = CallDos(0x4800, kScreenBufferParagraphs);
    if (buffer.Carry()) {
        Say(Literal("GLANCE: not enough memory for its screen buffer; not installed."));
        return 1;
    }
    ScreenBuffer = buffer.ax;
    ScreenSegment = PeekByte(0x40, 0x63) == kMonochromeCrtcLow ? kMonochromeScreen : kColourScreen;

    if (Install(key.hotKey, Banner.text, Banner.length) != kInstalled) {
        Say(Literal("GLANCE with this hot key is already resident."));
        return 1;
    }
    KeepResident(Banner.text, Banner.length, ResidentParagraphs());
}
