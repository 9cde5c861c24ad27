// Row 1: its texts, the mouse's command words in it, and the page field.
#pragma once
#include <stdint.h>
#include "command_codes.h"
#include "counted_string.h"

inline constexpr TextView kTitleText = Literal("FOLIO");
inline constexpr uint16_t kBarTextColumn = 11;
inline constexpr TextView kKeyHelpText =
    Literal("PGUP, PGDN, HOME, END, F1=HELP, Left, Right                 ESC TO END");
inline constexpr TextView kHelpPageText =
    Literal("HELP                                             Press any key to exit");
inline constexpr uint16_t kPageFieldColumn = 55;
inline constexpr uint16_t kPageFieldWidth = 15;

struct BarWord {
    uint16_t firstColumn;
    uint16_t lastColumn;
    int16_t command;
};

// The words of the key help, where a left click on row 1 gives a command.
inline constexpr BarWord kBarWords[] = {
    {11, 14, command::kPageUp},   // PGUP
    {17, 20, command::kPageDown}, // PGDN
    {23, 26, command::kHome},     // HOME
    {29, 31, command::kEnd},      // END
    {34, 40, command::kHelp},     // F1=HELP
    {43, 46, command::kLeft},     // Left
    {49, 53, command::kRight},    // Right
    {71, 80, command::kEsc},      // ESC TO END
};

// The command under a click on row 1 (1-based column), or kNone between words.
constexpr int16_t BarCommandAt(uint16_t column) {
    for (const BarWord& word : kBarWords)
        if (column >= word.firstColumn && column <= word.lastColumn) return word.command;
    return command::kNone;
}

// "PAGE:" page "/" and the page count text as bound, e.g. "PAGE:7/  11".
CountedString<kPageFieldWidth> PageFieldText(uint16_t page, TextView pageCountText);
