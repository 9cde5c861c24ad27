// The help screen's lines, each on its row, written from column 3.
#pragma once
#include <stdint.h>
#include "counted_string.h"

// Rows have to stay within 2 to 24, because the help screen's frame takes rows 1 and 25 of the
// 80-column screen.
struct HelpLine {
    uint8_t row;
    TextView text;
};

// Each entry names its own row, so the rows left out (14, 18, 20 to 22) stay blank. From column 3
// a text may have 77 characters before it runs into the frame; the longest here, on row 8, has 76.
inline constexpr HelpLine kHelpLines[] = {
    {3, Literal("F1 => Help, this screen.")},
    {4, Literal("F2 => Prints the text bounded by F3 and F4")},
    {5, Literal("F3 => Marks the beginning of the text to print.")},
    {6, Literal("F4 => Marks the end of the text to print.")},
    {7, Literal("F5 => Goes to the page asked for.")},
    {8, Literal("Cursor Up and Down => places the cursor on a line to be marked for printing.")},
    {9, Literal("Cursor left => Shifts the text one space to the left.")},
    {10, Literal("Cursor right => Shifts the text one space right.")},
    {11, Literal("Use PgUp and PgDn to flip to the next or the previous page.")},
    {12, Literal("Home => brings you back to the first page.")},
    {13, Literal("End => goes to the last page accessed.")},
    {15, Literal("MOUSE => click left button on the commands on the 1st line ex.:PGDN")},
    {16, Literal("         clicking the left button on the text places the printing markers.")},
    {17, Literal("         clicking the right button will start the printing as F2.")},
    {19, Literal("The number of current page and of the last (24 lines) page is shown.")},
    {23, Literal("ESC quits the program and returns to the DOS prompt")},
};
inline constexpr uint16_t kHelpTextColumn = 3;
// The title sits on row 1, in the frame's top edge, so it must be written after the frame.
inline constexpr uint16_t kHelpTitleColumn = 35;
