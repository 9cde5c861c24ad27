/*
 * Paints the screen from the shared reader state, so commands need only change that state and the
 * next DrawPage shows it. DrawTopBar clears everything and writes the fixed texts of row 1, while
 * DrawPage renews only the page field and the rows below. The help screen takes over the whole
 * display and then rebuilds the bar and the page buffer.
 */
#include "screen_layout.h"

#include "help_text.h"
#include "keyboard.h"
#include "mouse.h"
#include "navigation.h"
#include "pointer_hidden.h"
#include "reader_state.h"
#include "screen.h"
#include "top_bar.h"
#include "video_bios.h"

namespace {
void WriteAt(uint16_t row, uint16_t column, TextView text, uint16_t attribute) {
    PlaceCursor(row, column);
    PrintAtCursor(text, int16_t(attribute), ActivePage);
}

// The marker shows as the cell's own character in the marker's colours.
void ColourMarkerCell(const Mark& mark, uint16_t column, uint16_t attribute) {
    // An unset marker has page 0, which never matches, as pages count from 1.
    if (HelpPageMode() || mark.page != int16_t(CurrentPage)) return;
    PlaceCursor(uint16_t(mark.row), column);
    char shown = char(CharacterAtCursor());
    HideMouse();
    PrintAtCursor(TextView{&shown, 1}, int16_t(attribute), ActivePage);
    ShowMouse();
}

void WaitForButtonsUp() {
    for (;;) {
        int16_t x, y, buttons;
        ReadMouse(x, y, buttons);
        if (buttons == 0) return;
    }
}

// A left click ends the wait once the button is up again: the main loop
// would take a button still held for a click into the text.
void WaitForKeyOrLeftButton() {
    for (;;) {
        int16_t x, y, buttons, key;
        ReadMouse(x, y, buttons);
        if (buttons == 1) {
            WaitForButtonsUp();
            return;
        }
        // TakeKey consumes the key, so the one that closes the help does not run as a command
        // afterwards.
        if (TakeKey(key)) return;
    }
}
}  // namespace

void DrawTopBar() {
    PointerHidden hidden;
    FillWindow(1, 1, 25, kScreenColumns, int16_t(Colours.textAttr), ActivePage);
    FillWindow(1, 1, 1, kScreenColumns, int16_t(Colours.barAttr), ActivePage);
    WriteAt(1, 1, kTitleText, Colours.barAttr);
    WriteAt(1, kBarTextColumn, HelpPageMode() ? kHelpPageText : kKeyHelpText, Colours.barAttr);
}

void DrawPage() {
    PointerHidden hidden;
    if (!HelpPageMode()) {
        // The field is blanked first because its text can get shorter: going from page 10 to page
        // 9 would leave an old character at the end.
        FillWindow(1, kPageFieldColumn, 1, kPageFieldColumn + kPageFieldWidth - 1,
                   int16_t(Colours.barAttr), ActivePage);
        WriteAt(1, kPageFieldColumn, PageFieldText(CurrentPage, PageCountText()).View(), Colours.barAttr);
    }
    for (uint16_t line = 1; line <= kPageLineCount; ++line)
        WriteAt(uint16_t(line + 1), 1, TextView{PageLines[line] + ShiftColumn - 1, kScreenColumns},
                Colours.textAttr);
    // The markers come after the lines because they read their character back from the screen.
    // Separate columns keep both visible when they share a row.
    ColourMarkerCell(StartMark, 1, Colours.startMarkAttr);
    ColourMarkerCell(EndMark, 2, Colours.endMarkAttr);
    // Every write above moved the cursor, so the reader's own position is set last.
    PlaceCursor(CursorRow, CursorColumn);
    ShowCursor();
}

void ShowHelpScreen() {
    ClearScreenThroughBios();
    HideMouse();
    FillWindow(1, 1, 25, kScreenColumns, int16_t(Colours.textAttr), 0);
    DrawFrame(1, 1, 25, kScreenColumns, 2, int16_t(Colours.barAttr), 0);
    WriteAt(1, kHelpTitleColumn, Literal("HELP"), Colours.barAttr);
    for (const HelpLine& help : kHelpLines) WriteAt(help.row, kHelpTextColumn, help.text, Colours.textAttr);
    ShowMouse();
    WaitForKeyOrLeftButton();
    ClearScreenThroughBios();
    HideMouse();
    // This brings back the bar on a cleared screen; the 24 lines reappear with the main loop's
    // next DrawPage.
    DrawTopBar();
    ReadCurrentPageAgain();
    ShowMouse();
}
