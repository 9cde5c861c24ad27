/*
 * Runs a list with a highlight bar: PickList works out where it lies in video memory, opens the
 * window, draws it and then loops on BIOS keys. A key that moves the bar changes the shared window
 * and redraws; the first other key ends the loop. Draw reads both place and window, so they must
 * be set before it runs.
 */
#include "pick_list.h"

#include "adapter.h"
#include "bios_video.h"
#include "hardware.h"
#include "interrupt_call.h"
#include "key_codes.h"
#include "pick_window.h"
#include "screen.h"

namespace {
struct ListPlace {
    uint16_t segment;
    uint16_t firstCell;
    uint16_t stride;
    uint8_t normal, highlight;
};

// One list at a time: its place on the screen, read at fixed addresses.
ListPlace place;
PickWindow window;

void Draw(const ListEntry* first) {
    const PickWindow& w = window;
    uint16_t rowCell = place.firstCell;
    const ListEntry* row = first + (w.top - 1);
    for (uint16_t k = w.top; k <= w.bottom; ++k, ++row, rowCell = uint16_t(rowCell + place.stride)) {
        const ListEntry& entry = *row;
        AimCells(place.segment, rowCell, k == w.selection ? place.highlight : place.normal);
        PutCells(entry.text, entry.length);
    }
}
}  // namespace

__attribute__((noinline)) uint16_t WaitForKey() { return Interrupt(0x16, 0x0000).ax; }

void PickList(const ListEntry* first, const int16_t& visibleRows, int16_t& countKey,
              int16_t& selection, const int16_t& normalAttribute,
              const int16_t& highlightAttribute, const int16_t& row, const int16_t& column) {
    VideoState video = ReadVideoState();
    uint16_t pageParagraphs = uint16_t(PeekWord(kBiosDataSegment, kBiosPageBytes) / 16);
    // Pages follow one another in memory: with 4,096-byte pages, page 1 starts 256 paragraphs on.
    place.segment = uint16_t(VideoSegment + video.activePage * pageParagraphs);
    place.stride = uint16_t(2 * video.columns);
    // Row and column count from 1 and a cell takes two bytes: row 3, column 63 on 80 columns gives
    // 320 + 124 = 444.
    place.firstCell = uint16_t((row - 1) * place.stride + 2 * (column - 1));

    window = OpenPickWindow(uint16_t(countKey), uint16_t(visibleRows), uint16_t(selection));
    place.normal = uint8_t(normalAttribute);
    place.highlight = uint8_t(highlightAttribute);
    Draw(first);
    for (;;) {
        uint16_t key = WaitForKey();
        const PickMove* move = FindPickMove(key);
        if (move == nullptr) {
            // The window holds its own copy of the count, so countKey is free to carry the key
            // code.
            countKey = KeyCodeOf(key);
            selection = int16_t(window.selection);
            return;
        }
        if (ApplyPickMove(window, *move)) Draw(first);
    }
}
