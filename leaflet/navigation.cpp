/*
 * Moves through the document by file offset. PageTable holds where each page reached so far
 * begins, and LastPageRead tells how far those entries go. Since a page's start is known only once
 * the page before it has been read, known pages are reached by a seek and later ones by reading
 * on. Each read fills PageLines, which drawing and printing then use.
 */
#include "navigation.h"

#include "field_input.h"
#include "line_file.h"
#include "pointer_hidden.h"
#include "reader_state.h"
#include "screen.h"
#include "text_to_number.h"
#include "video_bios.h"

namespace {
void SeekToPage(uint16_t page) { SeekFile(DocumentHandle, uint32_t(PageTable[page])); }

void ReadPageInNormalMode() {
    if (!HelpPageMode()) ReadPage();
}

// Enters the page that starts at the file position as the next one.
void ReadNextPage() {
    // Relies on the file standing just behind the current page, so that page must have been the
    // last one read.
    ++CurrentPage;
    PageTable[CurrentPage] = GetFilePos(DocumentHandle);
    ReadPage();
}

void NoteLastPageRead() {
    if (CurrentPage > LastPageRead) LastPageRead = CurrentPage;
}
}  // namespace

void ReadPage() {
    if (HelpPageMode()) SeekFile(DocumentHandle, uint32_t(HelpOffset));
    for (uint16_t line = 1; line <= kPageLineCount; ++line) {
        char* to = PageLines[line];
        uint16_t length = 0;
        if (!AtEndOfFile(DocumentHandle)) {
            TextView read = ReadLine(DocumentHandle, Editable(ReadBuffer));
            __builtin_memcpy(to, read.text, read.length);
            length = read.length;
        }
        // Blanks wipe what the previous page left and make up the full width: a line of 30
        // characters gets 226 of them. Past the end of the file the whole line is blank.
        __builtin_memset(to + length, ' ', kLineColumns - length);
    }
}

void ReadCurrentPageAgain() {
    SeekToPage(CurrentPage);
    ReadPage();
}

void GoHome() {
    CurrentPage = 1;
    SeekToPage(CurrentPage);
    ReadPageInNormalMode();
}

void PageUp() {
    if (CurrentPage > 1) --CurrentPage;
    SeekToPage(CurrentPage);
    ReadPageInNormalMode();
}

// Goes to the furthest page read so far, which need not be the document's last.
void GoEnd() {
    CurrentPage = LastPageRead;
    SeekToPage(CurrentPage);
    ReadPageInNormalMode();
}

void PageDown() {
    // The table ends at page 2000: a longer document is not paged past it.
    bool atEnd = AtEndOfFile(DocumentHandle) != 0;
    if (!HelpPageMode() && !atEnd && CurrentPage < kMaxPages) ReadNextPage();
    NoteLastPageRead();
}

void GoToPage() {
    {
        // The inner block ends before the input starts, so the pointer is visible again while the
        // number is typed.
        PointerHidden hidden;
        FillWindow(10, 25, 12, 55, int16_t(Colours.barAttr), ActivePage);
        DrawFrame(10, 25, 12, 55, 2, int16_t(Colours.barAttr), ActivePage);
        PlaceCursor(11, 28);
        PrintAtCursor(Literal("Go to what page ? "), int16_t(Colours.barAttr), ActivePage);
    }
    PlaceCursor(11, 46);
    CountedString<4> field;
    field.Fill(' ', 4);
    EditField(Editable(field), int16_t(Colours.barAttr));  // Esc keeps the text too

    int32_t wanted = TextToNumber(field.View());
    // An empty field, a number below 1 or one past the bound page count stands for the current
    // page: with 11 pages, 12 typed on page 4 gives 4.
    if (wanted <= 0 || wanted > TextToNumber(PageCountText())) wanted = CurrentPage;
    if (HelpPageMode()) return;
    if (wanted <= LastPageRead) {
        CurrentPage = uint16_t(wanted);
        ReadCurrentPageAgain();
    } else {
        // Every page on the way is read once and entered in the table.
        CurrentPage = LastPageRead;
        // Reading the furthest known page again puts the file at the start of the next one. With
        // LastPageRead 3 and 6 wanted, page 3 is read again, then 4, 5 and 6.
        ReadCurrentPageAgain();
        while (!AtEndOfFile(DocumentHandle) && CurrentPage != wanted && CurrentPage < kMaxPages)
            ReadNextPage();
    }
    NoteLastPageRead();
}

void ShiftLeft() {
    if (ShiftColumn > 1) --ShiftColumn;
}

void ShiftRight() {
    if (ShiftColumn < kMaxShiftColumn) ++ShiftColumn;
}
