// GLANCE: start-up, installation and the pop-up body.
#include "counted_string.h"
#include "bios_video.h"
#include "hardware.h"
#include "hot_key.h"
#include "kit_state.h"
#include "pick_list.h"
#include "popup_guard.h"
#include "program.h"
#include "resident_kernel.h"
#include "screen.h"
#include "show_image.h"
#include "text_page.h"
#include "xfile.h"

extern "C" char __setup_start[], __setup_end[];

// Start-up only: laid over the kit work area once GLANCE stays resident.
#define STARTUP_ONLY __attribute__((section(".setup.text"), noinline))
#define STARTUP_TEXT(name, text) __attribute__((section(".setup.rodata"))) constexpr char name[] = text

namespace {
STARTUP_TEXT(kOldDos, "GLANCE cannot run on this version of DOS.");
STARTUP_TEXT(kNoBufferMemory, "GLANCE: not enough memory for its screen buffer; not installed.");
STARTUP_TEXT(kSameKeyResident, "GLANCE with this hot key is already resident.");
STARTUP_TEXT(kBannerStart, "GLANCE (c) The GLANCE authors - press ");
STARTUP_TEXT(kBannerEnd, " to activate");
}  // namespace

namespace {
constexpr uint16_t kScreenBytes = 4000;  // 80 x 25 cells
constexpr uint16_t kScreenBufferParagraphs = kScreenBytes / 16 + 1;
constexpr uint16_t kRowsBeyondBytes = 4000;  // up to 80 x 50 in all
constexpr uint16_t kTextMemoryBytes = 0x8000;
constexpr uint16_t kMonochromeScreen = 0xB000;
constexpr uint16_t kColourScreen = 0xB800;
constexpr int16_t kBannerAttribute = 7;
constexpr uint8_t kBlankAttribute = 7;
constexpr int16_t kEscape = 27;
constexpr uint16_t kPspParagraphs = 0x10;

constexpr uint16_t kPaletteWords = 401;
constexpr uint16_t kKitWorkWords = 10001;
constexpr uint16_t kKitWorkBytes = kKitWorkWords * 2;
constexpr uint16_t kSharedBytes = kKitWorkBytes - kRowsBeyondBytes;
constexpr uint16_t kListingEntries = kSharedBytes / sizeof(ListEntry);
}  // namespace

// The image kit's two work areas, kept for GLANCE's whole life. While the
// picker runs the kit is idle, so its work area holds the listing. The last
// 4,000 bytes keep the screen rows beyond the 25 of the screen buffer for
// the whole pop-up; neither the listing nor the kit reaches them.
struct KitWorkParts {
    ListEntry listing[kListingEntries];
    uint8_t rowsBeyond[kRowsBeyondBytes];
};
static_assert(sizeof(ListEntry) * kListingEntries == kSharedBytes, "the rows beyond start at byte 16,002");
union KitWork {
    int16_t words[kKitWorkWords];
    KitWorkParts parts;
    constexpr KitWork() : words{} {}
};
static_assert(sizeof(KitWork) == kKitWorkBytes, "the rows beyond end the work area");
static_assert(kListingEntries >= 1025, "room for 1,024 names and the work entry");

int16_t PaletteBuffer[kPaletteWords];
// Holds the start-up code until the first pop-up clears it.
__attribute__((section(".bss.setup_area.KitWorkArea"))) KitWork KitWorkArea;

// Function 0Fh; its call image keeps the columns in AH for whoever wants them.
uint8_t ActivePageNumber() { return ReadVideoState().activePage; }

__attribute__((noinline)) void PlaceCursor(uint8_t page, uint16_t rowColumn) {
    Interrupt(0x10, 0x0200, HighLow(page, 0), 0, rowColumn);
}

// The kit's own read buffer would cost 2,048 resident bytes: before it is
// lent the work area, the kit reads into the same memory (words 1 on).
uint8_t* KitOwnBuffer() { return reinterpret_cast<uint8_t*>(&KitWorkArea.words[1]); }

namespace {
// At a fixed place, so every start with the same hot key finds a resident
// copy whatever its command line.
CountedString<80> Banner;

uint16_t ScreenBuffer;
uint16_t ScreenSegment;

// What the picker chose, for the image display.
ListEntry chosenName;
int16_t closingKey;


// The active page's cursor as the BIOS gives it: row in the high byte,
// column in the low, from 0.
__attribute__((always_inline)) inline uint16_t ReadCursor() {
    return Interrupt(0x10, 0x0300, HighLow(ActivePageNumber(), 0)).dx;
}


STARTUP_ONLY void ComposeBanner(TextView keyName) {
    Banner.Clear();
    const TextView parts[] = {Literal(kBannerStart), keyName, Literal(kBannerEnd)};
    for (TextView part : parts) Banner.Append(part);
}

STARTUP_ONLY void Say(TextView line) {
    WriteHandle(1, line);
    WriteHandle(1, Literal("\r\n"));
}

uint16_t ResidentParagraphs() {
    uint32_t top = uint32_t(reinterpret_cast<uintptr_t>(__segment_end));
    return uint16_t(kPspParagraphs + (top + 15) / 16);
}

// Columns first: as a word, the order of a row and column in DX.
struct TextGeometry {
    uint8_t columns, rows;
};

// The rows an EGA or VGA shows (25 on the older adapters) and the columns.
TextGeometry ReadGeometry() {
    uint8_t rows = 25;
    if (EgaAnswers()) rows = uint8_t(PeekByte(0x40, 0x84) + 1);
    ActivePageNumber();  // function 0Fh, for the columns in AH
    return TextGeometry{CallImage.ah(), rows};
}

// The active page's cells: where they start and how many bytes they take,
// at most the screen buffer and the rows beyond, never past text memory.
struct ScreenArea {
    uint16_t offset, bytes;
};

ScreenArea ActivePageArea(TextGeometry geometry) {
    uint16_t offset = PeekWord(0x40, 0x4E);
    if (offset >= kTextMemoryBytes) offset = 0;
    uint16_t bytes = uint16_t(geometry.rows * geometry.columns * 2);
    if (bytes > kScreenBytes + kRowsBeyondBytes) bytes = kScreenBytes + kRowsBeyondBytes;
    uint16_t room = uint16_t(kTextMemoryBytes - offset);  // offset is below 32 KiB here
    if (bytes > room) bytes = room;
    return ScreenArea{offset, bytes};
}

// Copies words between the screen and a store, out (save) or back.
__attribute__((always_inline)) inline void Exchange(bool save, uint16_t screenOffset, uint16_t storeSegment, uint16_t storeOffset, uint16_t words) {
    uint16_t toSegment = ScreenSegment, toOffset = screenOffset;
    uint16_t fromSegment = storeSegment, fromOffset = storeOffset;
    if (save) {
        toSegment = storeSegment, toOffset = storeOffset;
        fromSegment = ScreenSegment, fromOffset = screenOffset;
    }
    FarCopyWords(toSegment, toOffset, fromSegment, fromOffset, words);
}

// The page's first 4,000 bytes go to the screen buffer, the rest to the
// work area's last bytes.
// The active page's area and number for the whole pop-up, at fixed places.
ScreenArea area;
uint8_t page;

void CopyScreen(bool save) {
    uint16_t first = area.bytes < kScreenBytes ? area.bytes : kScreenBytes;
    uint16_t screenOffset = area.offset, storeSegment = ScreenBuffer, storeOffset = 0, bytes = first;
    for (uint8_t part = 0; part < 2; ++part) {
        Exchange(save, screenOffset, storeSegment, storeOffset, bytes / 2);
        screenOffset = uint16_t(area.offset + first);
        storeSegment = DataSegment();
        storeOffset = uint16_t(reinterpret_cast<uintptr_t>(KitWorkArea.parts.rowsBeyond));
        bytes = uint16_t(area.bytes - first);
    }
}

// Blanks the whole active page and homes its cursor.
void ClearScreen(TextGeometry geometry) {
    Interrupt(0x10, 0x0600, HighLow(kBlankAttribute, 0), 0,
              HighLow(uint8_t(geometry.rows - 1), uint8_t(geometry.columns - 1)));
    PlaceCursor(page, 0);
}
}  // namespace

void ClearPage() { ClearScreen(ReadGeometry()); }

// Ctrl-C during the pop-up reaches IgnoreBreak: the kernel sets it as the
// INT 23h handler around the whole activation.
extern "C" void PopupBody() {
    // Clearing a graphics screen would destroy the program's picture.
    if (!TextScreenShowing()) {
        Beep();
        PopDown();
    }
    SetTypeAheadAside();
    // Nothing of the start-up code laid over the work area outlives it.
    __builtin_memset(__setup_start, 0, uint16_t(NearOffset(__setup_end) - NearOffset(__setup_start)));
    TextGeometry geometry = ReadGeometry();
    area = ActivePageArea(geometry);
    page = ActivePageNumber();
    CopyScreen(true);
    uint16_t cursor = ReadCursor();
    ClearScreen(geometry);
    FilePicker(chosenName, closingKey, KitWorkArea.parts.listing, kListingEntries);
    if (closingKey != kEscape) {
        ShowImage(chosenName.View(), PaletteBuffer, KitWorkArea.words);
    }
    // The picture may have changed the mode and with it the rows.
    ClearPage();
    CopyScreen(false);
    PlaceCursor(ActivePageNumber(), cursor);
    PutTypeAheadBack();
    PopDown();
}

extern "C" STARTUP_ONLY int ProgramMain() {
    OwnPsp = ProgramPsp();
    DosVersion = CallDos(0x3000).ax;
    if (uint8_t(DosVersion) == 2 && LocateCriticalFlag() == 0) {
        Say(Literal(kOldDos));
        return 1;
    }
    Registers shrink;
    shrink.ax = 0x4A00;
    shrink.bx = ResidentParagraphs();
    shrink.es = OwnPsp;
    CallInterrupt(0x21, shrink);

    // The tail is read once, into memory the pop-up uses only later (the
    // rows beyond lie 16,002 bytes into the work area, far past the start-up
    // code laid at its start).
    const HotKeyChoice& key = ChooseHotKey(CommandTailInto(reinterpret_cast<char*>(KitWorkArea.parts.rowsBeyond)));
    ComposeBanner(key.name);

    uint16_t cursor = ReadCursor();
    WriteHandle(1, Literal("\r\n"));
    PrintAt(Banner.View(), uint8_t((cursor >> 8) + 1), uint8_t(cursor + 1), kBannerAttribute);
    WriteHandle(1, Literal("\r\n"));

    Registers buffer = CallDos(0x4800, kScreenBufferParagraphs);
    if (buffer.Carry()) {
        Say(Literal(kNoBufferMemory));
        return 1;
    }
    ScreenBuffer = buffer.ax;
    ScreenSegment = PeekByte(0x40, 0x63) == kMonochromeCrtcLow ? kMonochromeScreen : kColourScreen;

    if (Install(key.hotKey, Banner.text, Banner.length) != kInstalled) {
        Say(Literal(kSameKeyResident));
        return 1;
    }
    KeepResident(Banner.text, Banner.length, ResidentParagraphs());
}
