#include "screen.h"
#include "adapter.h"
#include "bios_video.h"
#include "frame_style.h"
#include "hardware.h"
#include "interrupt_call.h"
#include "screen_geometry.h"

namespace {
constexpr uint8_t kBlank = 0x20;
constexpr uint8_t kKeepAttributeByte = 0xFF;
constexpr uint8_t kActivePageByte = 0xFF;
constexpr uint8_t kRetraceActive = 0x01;
constexpr int32_t kPrintAtRowBytes = 160;

// PrintAt's own choice, made on its first call.
uint16_t printAtSegment;
uint16_t printAtPort;

// Where the next cell goes and how it is written.
struct CellWriter {
    uint16_t segment;
    uint16_t offset;
    uint8_t attribute;
    bool keepAttribute;
    uint16_t port;  // status port to wait on before each cell, 0 for none
};

// The page's geometry and a writer at its first cell, for the routines
// that follow DetectAdapter.
struct PageTarget {
    CellWriter writer;
    uint16_t rowBytes;
    uint16_t columns;
    uint16_t pageBytes;
    uint8_t page;
};

// The page the current call writes to, at a fixed place: short addresses.
PageTarget target;

uint16_t PageBytes() { return PeekWord(kBiosDataSegment, kBiosPageBytes); }

// EGA and VGA keep the rows of the text mode in the BIOS data (read with the
// colour controller only, as GetScreenState reports them); others have 25.
int16_t TextRows() {
    if (MonochromeCrtc() || !EgaAnswers()) return 25;
    return int16_t(PeekByte(kBiosDataSegment, kBiosLastTextRow) + 1);
}

// Waits for the start of a retrace; returns with interrupts disabled.
void WaitForRetrace(uint16_t port) {
    while (InByte(port) & kRetraceActive) {
    }
    DisableInterrupts();
    while (!(InByte(port) & kRetraceActive)) {
    }
}

void PutCell(uint8_t character) {
    CellWriter& at = target.writer;
    if (at.port) WaitForRetrace(at.port);
    if (at.keepAttribute)
        PokeByte(at.segment, at.offset, character);
    else
        PokeWord(at.segment, at.offset, HighLow(at.attribute, character));
    if (at.port) EnableInterrupts();
    at.offset += 2;
}

// The loops of PutText and PutRepeated on their own, so that every value
// stays in a register, and tested at the bottom: nine instructions a cell.
// Each starts at the writer's cell and leaves its offset for the caller.
[[gnu::noinline]] void StoreCells(const char* text, const char* end, uint16_t high) {
    uint16_t segment = target.writer.segment, offset = target.writer.offset;
    if (text == end) return;
    do {
        PokeWord(segment, offset, uint16_t(high | uint8_t(*text)));
        offset += 2;
    } while (++text != end);
}

[[gnu::noinline]] void StoreCharacters(const char* text, const char* end) {
    uint16_t segment = target.writer.segment, offset = target.writer.offset;
    if (text == end) return;
    do {
        PokeByte(segment, offset, uint8_t(*text));
        offset += 2;
    } while (++text != end);
}

[[gnu::noinline]] void StoreCharacter(uint8_t character, uint16_t count) {
    uint16_t segment = target.writer.segment, offset = target.writer.offset;
    if (count == 0) return;
    do {
        PokeByte(segment, offset, character);
        offset += 2;
    } while (--count != 0);
}

void PutText(const char* text, uint16_t count) {
    CellWriter& at = target.writer;
    if (at.port) {
        for (uint16_t i = 0; i < count; ++i) PutCell(uint8_t(text[i]));
        return;
    }
    if (at.keepAttribute)
        StoreCharacters(text, text + count);
    else
        StoreCells(text, text + count, uint16_t(at.attribute << 8));
    at.offset = uint16_t(at.offset + count * 2);
}

void PutRepeated(uint8_t character, uint16_t count) {
    CellWriter& at = target.writer;
    if (at.port) {
        for (uint16_t i = 0; i < count; ++i) PutCell(character);
        return;
    }
    if (at.keepAttribute)
        StoreCharacter(character, count);
    else
        FarFillWords(at.segment, at.offset, HighLow(at.attribute, character), count);
    at.offset = uint16_t(at.offset + count * 2);
}

void OpenPage(int16_t page, int16_t attribute) {
    DetectAdapter();  // probes only on its first call
    VideoState state = ReadVideoState();
    uint8_t number = uint8_t(page) == kActivePageByte ? state.activePage : uint8_t(page);
    uint16_t pageStart = uint16_t(number * PageBytes());
    uint8_t low = uint8_t(attribute);
    // All but the writable bytes stored first: little is held across TextRows.
    target = PageTarget{CellWriter{uint16_t(VideoSegment + pageStart / 16), 0, low, low == kKeepAttributeByte, RetracePort},
                        uint16_t(state.columns * 2), state.columns, 0, number};
    target.pageBytes = WritablePageBytes(PageBytes(), uint16_t(TextRows()), state.columns, pageStart);
}

uint16_t CellOffset(int16_t row, int16_t column) {
    return uint16_t((row - 1) * target.rowBytes + (column - 1) * 2);
}
}  // namespace

void PrintAtCursor(TextView text, int16_t attribute, int16_t page) {
    OpenPage(page, attribute);
    Registers regs = Interrupt(0x10, 0x0300, HighLow(target.page, 0));
    int32_t start = int32_t(regs.dh()) * target.rowBytes + regs.dl() * 2;
    target.writer.offset = uint16_t(start);
    PutText(text.text, CellsOnPage(start, text.length, target.pageBytes));
}

void PrintAt(TextView text, int16_t row, int16_t column, int16_t attribute) {
    if (printAtSegment == 0) {
        bool mono = MonochromeCrtc();
        printAtSegment = mono ? kMonochromeSegment : kColourSegment;
        printAtPort = !mono && !EgaAnswers() ? kColourStatusPort : 0;
    }
    int32_t start = (int32_t(row) - 1) * kPrintAtRowBytes + (int32_t(column) - 1) * 2;
    uint16_t writable = WritablePageBytes(PageBytes(), uint16_t(TextRows()), kPrintAtRowBytes / 2, 0);
    uint16_t count = CellsOnPage(start, text.length, writable);
    target.writer = CellWriter{printAtSegment, uint16_t(start), uint8_t(attribute), false, printAtPort};
    PutText(text.text, count);
}

void DrawFrame(int16_t top, int16_t left, int16_t bottom, int16_t right,
               int16_t style, int16_t attribute, int16_t page) {
    OpenPage(page, attribute);
    if (!RectangleOnPage(top, left, bottom, right, 3, target.columns, target.pageBytes)) return;
    FrameCharacters frame = FrameStyle(style);
    uint16_t inner = uint16_t(right - left - 1);
    CellWriter& at = target.writer;
    at.offset = CellOffset(top, left);
    // Row by row: the top edge, the two sides of each inner row, the bottom
    // edge; the inside is left as it is.
    for (int16_t row = top; row <= bottom; ++row) {
        uint8_t first = frame.vertical, last = frame.vertical;
        if (row == top) first = frame.topLeft, last = frame.topRight;
        if (row == bottom) first = frame.bottomLeft, last = frame.bottomRight;
        PutCell(first);
        if (row == top || row == bottom)
            PutRepeated(frame.horizontal, inner);
        else
            at.offset = uint16_t(at.offset + inner * 2);
        PutCell(last);
        at.offset = uint16_t(at.offset + target.rowBytes - (inner + 2) * 2);
    }
}

void FillWindow(int16_t top, int16_t left, int16_t bottom, int16_t right,
                int16_t attribute, int16_t page) {
    OpenPage(page, attribute);
    if (!RectangleOnPage(top, left, bottom, right, 1, target.columns, target.pageBytes)) return;
    uint16_t width = uint16_t(right - left + 1);
    for (int16_t row = top; row <= bottom; ++row) {
        target.writer.offset = CellOffset(row, left);
        PutRepeated(kBlank, width);
    }
}

void GetScreenState(int16_t& mode, int16_t& page, int16_t& pageBytes,
                    int16_t& rows, int16_t& columns) {
    VideoState state = ReadVideoState();
    mode = state.mode;
    page = state.activePage;
    columns = state.columns;
    pageBytes = int16_t(PageBytes());
    rows = TextRows();
}

void AimCells(uint16_t segment, uint16_t offset, uint8_t attribute) {
    target.writer = CellWriter{segment, offset, attribute, false, RetracePort};
}

void PutCells(const char* text, uint16_t count) { PutText(text, count); }
