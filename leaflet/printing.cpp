/*
 * Prints the marked range by taking its pages one after another through the same buffer the screen
 * uses: seek by PageTable, read into PageLines, send the lines without their trailing blanks. This
 * replaces the page on show and moves the file position, so the current page is read again at the
 * end.
 */
#include "printing.h"

#include "command_codes.h"
#include "delay_trim.h"
#include "keyboard.h"
#include "line_file.h"
#include "navigation.h"
#include "pointer_hidden.h"
#include "printer.h"
#include "reader_state.h"
#include "screen.h"
#include "screen_layout.h"
#include "video_bios.h"

namespace {
constexpr int16_t kFirstPrinter = 1;
constexpr int16_t kPrinterReady = -1;

// The message and a key; false when that key was Esc, which gives up
// the print.
bool ReportPrinterNotReady() {
    {
        PointerHidden hidden;
        FillWindow(10, 15, 12, 65, int16_t(Colours.barAttr), 0);
        DrawFrame(10, 15, 12, 65, 2, int16_t(Colours.barAttr), 0);
        PlaceCursor(11, 18);
        PrintAtCursor(Literal("Printer not ready. Correct and press any key."), int16_t(Colours.barAttr), 0);
    }
    return WaitForKey() != command::kEsc;
}

void RedrawCurrentPage() {
    DrawTopBar();
    ReadCurrentPageAgain();
}
}  // namespace

// Expects both markers set and normal mode, as in help-page mode ReadPage would seek to HelpOffset
// for every page.
void PrintMarkedRange() {
    // The printer is tested once; a key other than Esc goes on to print without a second test.
    if (TestPrinter(kFirstPrinter) != kPrinterReady && !ReportPrinterNotReady()) {
        RedrawCurrentPage();  // the markers stay for another try
        return;
    }
    OrderMarks(StartMark, EndMark);
    ReleaseBreakKey();
    for (int16_t page = StartMark.page; page <= EndMark.page; ++page) {
        SeekFile(DocumentHandle, uint32_t(PageTable[page]));
        ReadPage();
        LineSpan span = LinesToPrint(StartMark, EndMark, page);
        for (int16_t line = span.first; line <= span.last; ++line)
            PrintLine(TrimTrailing(PageLine(uint16_t(line))));
    }
    HoldBreakKey();
    StartMark.page = 0;
    EndMark.page = 0;
    WaitForKey();
    RedrawCurrentPage();
}
