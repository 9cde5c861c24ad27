// LEAFLET: a manual that shows itself. The program reads the document
// appended to its own file, 24 lines a page.
#include "command_input.h"
#include "delay_trim.h"
#include "document.h"
#include "keyboard.h"
#include "mouse.h"
#include "navigation.h"
#include "reader_exit.h"
#include "reader_state.h"
#include "screen.h"
#include "screen_layout.h"
#include "text_geometry.h"
#include "video_bios.h"

namespace {
constexpr int16_t kPointerStartX = 72;  // row 1, column 10
constexpr int16_t kPointerStartY = 0;
}  // namespace

// The order counts: the screen state has to be taken before SetVideoMode replaces it, and
// HelpOffset has to be known before DrawTopBar and ReadPage, which both branch on it. There is no
// return value because RunReader never comes back; the program ends in LeaveReader.
extern "C" int ProgramMain() {
    InstallBreakGuard();
    for (int32_t& entry : PageTable) entry = 1;
    DelayCalibration = CalibrateDelay();
    int16_t mousePresent;
    ResetMouse(mousePresent);

    int16_t mode, page, pageBytes, rows, columns;
    GetScreenState(mode, page, pageBytes, rows, columns);
    StartScreen.rows = uint16_t(rows);
    StartScreen.columns = uint16_t(columns);
    StartScreen.cursor = ReadCursor();

    ChooseColourScheme();
    ReadHelpOffset();
    SetVideoMode(ReaderModeFor(uint8_t(mode)));
    OpenDocument();
    DrawTopBar();
    ReadBuffer.Fill(' ', ReadBuffer.kCapacity);
    CurrentPage = 1;
    LastPageRead = 1;
    // OpenDocument left the file at this same offset, so ReadPage needs no seek here; the entry is
    // what lets GoHome and PageUp return to page 1.
    PageTable[1] = int32_t(TextStart());
    ReadPage();
    CursorRow = kFirstTextRow;
    CursorColumn = 1;
    ShiftColumn = 1;

    ShowMouse();
    SetMouseCursor(Colours.pointerFore, Colours.pointerBack);
    PlaceMouse(kPointerStartX, kPointerStartY);
    RunReader();
}
