// The reader's module-level state, shared by its parts.
#pragma once
#include <stdint.h>
#include "bound_document.h"
#include "colour_scheme.h"
#include "counted_string.h"
#include "print_range.h"

inline constexpr uint16_t kLineColumns = 256;   // every page line, padded with blanks
inline constexpr uint16_t kMaxShiftColumn = 176;  // shows columns 176 to 255
inline constexpr uint16_t kFirstTextRow = 2;
inline constexpr uint16_t kLastTextRow = 25;
inline constexpr uint16_t kScreenColumns = 80;

// Filled in by the bind tool when the document is appended.
extern BoundDocument DocumentPlace;
inline uint32_t TextStart() { return DocumentPlace.textStart; }
inline TextView PageCountText() { return TextView{DocumentPlace.pageCountText, kPageCountWidth}; }

extern ColourScheme Colours;
extern int32_t HelpOffset;  // 0: normal mode; else the offset of the one help page
inline bool HelpPageMode() { return HelpOffset != 0; }
extern int16_t DocumentHandle;

extern int32_t PageTable[kMaxPages + 1];  // entries 1 to 2000
extern uint16_t CurrentPage;
extern uint16_t LastPageRead;
extern char PageLines[kPageLineCount + 1][kLineColumns];  // lines 1 to 24
extern CountedString<128> ReadBuffer;
extern uint16_t ShiftColumn;

extern Mark StartMark;
extern Mark EndMark;
extern uint16_t CursorRow;
extern uint16_t CursorColumn;
extern uint32_t DelayCalibration;

inline TextView PageLine(uint16_t line) { return TextView{PageLines[line], kLineColumns}; }
