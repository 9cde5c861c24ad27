/*
 * Gives back what the reader took and ends the program through DOS. Start-up must have filled
 * StartScreen before, since the text mode and the cursor are restored from it.
 */
#include "reader_exit.h"

#include "adapter.h"
#include "bios_video.h"
#include "hardware.h"
#include "keyboard.h"
#include "line_file.h"
#include "mouse.h"
#include "reader_state.h"
#include "text_geometry.h"

SavedScreen StartScreen;

void EndReader() {
    HideMouse();
    ClearScreenThroughBios();
    LeaveReader();
}

void LeaveReader() {
    CloseFile(DocumentHandle);
    RestoreCursor(StartScreen.cursor);
    TextModePlan plan = PlanTextMode(StartScreen.columns, StartScreen.rows,
                                     uint16_t(DetectAdapter()), MonochromeCrtc());
    if (plan.possible) {
        ApplyTextMode(plan);
        SetCursorShape(StartScreen.cursor.shape);  // the mode set gave the mode's own shape
    }
    SetMouseCursor(0, 15);
    ShowMouse();
    // The Ctrl-Break vector still points to the handler inside this program, so it has to be put
    // back before DOS frees the memory.
    RemoveBreakGuard();
    Registers regs;
    regs.ax = 0x4C00;
    CallInterrupt(0x21, regs);
    __builtin_unreachable();
}
