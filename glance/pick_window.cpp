/*
 * Does the arithmetic of a scrolling window without drawing anything. OpenPickWindow fits the
 * window around the selection, FindPickMove turns a key into a move, and ApplyPickMove carries it
 * out on the caller's window. The selection stays between top and bottom throughout.
 */
#include "pick_window.h"

PickWindow OpenPickWindow(uint16_t count, uint16_t visibleRows, uint16_t selection) {
    PickWindow window{};
    window.count = count;
    window.rows = visibleRows < count ? visibleRows : count;
    window.selection = selection == 0 ? 1 : selection;
    // With 20 entries, 15 rows and selection 10, bottom would be 24; it is cut to 20 and top
    // becomes 6, so the bar starts on the fifth line.
    uint16_t bottom = uint16_t(window.selection + window.rows - 1);
    window.bottom = bottom < count ? bottom : count;
    window.top = uint16_t(window.bottom - window.rows + 1);
    return window;
}

const PickMove* FindPickMove(uint16_t biosKey) {
    if (uint8_t(biosKey) != 0) return nullptr;
    for (const PickKey& key : kPickKeys)
        if (key.scanCode == uint8_t(biosKey >> 8)) return &key.move;
    return nullptr;
}

// Every move ends in one shift of the window (by 0 when it stays): the
// window always spans rows entries, bottom = top + rows - 1, so moving to
// either end is a shift as well.
bool ApplyPickMove(PickWindow& w, PickMove move) {
    uint16_t by = 0;
    switch (move) {
    case PickMove::Down:
        if (w.selection >= w.count) return false;
        ++w.selection;
        if (w.selection > w.bottom) by = 1;
        break;
    case PickMove::Up:
        if (w.selection <= 1) return false;
        --w.selection;
        // Words wrap, so adding 65,535 moves the window up one.
        if (w.selection < w.top) by = uint16_t(-1);
        break;
    case PickMove::First:
        w.selection = 1;
        by = uint16_t(1 - w.top);
        break;
    case PickMove::Last:
        w.selection = w.count;
        by = uint16_t(w.count - w.bottom);
        break;
    // Bar and window move by the same step, so the bar keeps its line; with top 4 and 15 rows the
    // step is 3, not 15.
    case PickMove::PageUp: {
        uint16_t room = uint16_t(w.top - 1);
        uint16_t step = w.rows < room ? w.rows : room;
        w.selection = uint16_t(w.selection - step);
        by = uint16_t(-step);
        break;
    }
    case PickMove::PageDown: {
        uint16_t room = uint16_t(w.count - w.bottom);
        uint16_t step = w.rows < room ? w.rows : room;
        w.selection = uint16_t(w.selection + step);
        by = step;
        break;
    }
    default:
        return false;
    }
    w.top = uint16_t(w.top + by);
    w.bottom = uint16_t(w.bottom + by);
    return true;
}
