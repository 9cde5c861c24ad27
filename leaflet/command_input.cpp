#include "command_input.h"

#include "command_codes.h"
#include "delay_trim.h"
#include "keyboard.h"
#include "mouse.h"
#include "navigation.h"
#include "printing.h"
#include "reader_exit.h"
#include "reader_state.h"
#include "screen_layout.h"
#include "top_bar.h"

namespace {
constexpr uint16_t kPollPauseUnits = 100;
constexpr int16_t kLeftButton = 1;
constexpr int16_t kRightButton = 2;
constexpr int16_t kCellPixels = 8;

uint16_t ClickToggle;  // 0: the next click into the text sets the start marker

void EndByEsc() { EndReader(); }

void Help() {
    if (!HelpPageMode()) ShowHelpScreen();
}

void CursorUp() {
    if (CursorRow > kFirstTextRow) --CursorRow;
}

void CursorDown() {
    if (CursorRow < kLastTextRow) ++CursorRow;
}

void Print() {
    // Without both markers the range has no end on any page: nothing to print.
    if (!HelpPageMode() && StartMark.page > 0 && EndMark.page > 0) PrintMarkedRange();
}

void SetStartMark() { StartMark = Mark{int16_t(CurrentPage), int16_t(CursorRow)}; }
void SetEndMark() { EndMark = Mark{int16_t(CurrentPage), int16_t(CursorRow)}; }

struct Command {
    int16_t code;
    void (*run)();
};

constexpr Command kCommands[] = {
    {command::kEsc, EndByEsc},
    {command::kHelp, Help},
    {command::kUp, CursorUp},
    {command::kDown, CursorDown},
    {command::kLeft, ShiftLeft},
    {command::kRight, ShiftRight},
    {command::kPrint, Print},
    {command::kStartMark, SetStartMark},
    {command::kEndMark, SetEndMark},
    {command::kGoTo, GoToPage},
    {command::kHome, GoHome},
    {command::kPageUp, PageUp},
    {command::kEnd, GoEnd},
    {command::kPageDown, PageDown},
};

void Dispatch(int16_t code) {
    for (const Command& entry : kCommands) {
        if (entry.code == code) {
            entry.run();
            return;
        }
    }
    // A key without a command ends a help page; a page is only redrawn.
    if (HelpPageMode()) LeaveReader();
}

// A left click into the text moves the cursor there and sets the start
// and the end marker in turn.
int16_t ClickIntoText(int16_t column, int16_t row) {
    if (HelpPageMode()) LeaveReader();
    CursorRow = uint16_t(row + 1);
    CursorColumn = uint16_t(column + 1);
    ClickToggle ^= 1;
    return ClickToggle != 0 ? command::kStartMark : command::kEndMark;
}

int16_t PollCommand() {
    for (;;) {
        int16_t x, y, buttons, key = 0;
        ReadMouse(x, y, buttons);
        DelayUnits(kPollPauseUnits, DelayCalibration);
        x = int16_t(x / kCellPixels);
        y = int16_t(y / kCellPixels);
        bool keyTaken = TakeKey(key);
        if (buttons == kLeftButton) {
            // A key pressed meanwhile is dropped. Between the words of
            // row 1 a click does nothing.
            if (y == 0) {
                int16_t code = BarCommandAt(uint16_t(x + 1));
                if (code != command::kNone) return code;
            } else if (y <= int16_t(kLastTextRow - 1)) {
                return ClickIntoText(x, y);
            }
            continue;
        }
        if (buttons == kRightButton) return command::kPrint;
        if (keyTaken) return key;
    }
}
}  // namespace

void RunReader() {
    for (;;) {
        DrawPage();
        Dispatch(PollCommand());
    }
}
