#include "pick_window.h"

PickWindow OpenPickWindow(uint16_t count, uint16_t visibleRows, uint16_t selection) {
    PickWindow window{};
    window.count = count;
    window.rows = visibleRows < count ? visibleRows : count;
    window.selection = selection == 0 ? 1 : selection;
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

namespace {
__attribute__((noinline)) void Shift(PickWindow& w, int16_t by) {
    w.top = uint16_t(w.top + by);
    w.bottom = uint16_t(w.bottom + by);
}
}  // namespace

bool ApplyPickMove(PickWindow& w, PickMove move) {
    switch (move) {
    case PickMove::Down:
        if (w.selection >= w.count) return false;
        ++w.selection;
        if (w.selection > w.bottom) Shift(w, 1);
        return true;
    case PickMove::Up:
        if (w.selection <= 1) return false;
        --w.selection;
        if (w.selection < w.top) Shift(w, -1);
        return true;
    case PickMove::First:
        w.selection = 1;
        w.top = 1;
        w.bottom = w.rows;
        return true;
    case PickMove::Last:
        w.selection = w.count;
        w.bottom = w.count;
        w.top = uint16_t(w.count - w.rows + 1);
        return true;
    case PickMove::PageUp: {
        uint16_t room = uint16_t(w.top - 1);
        uint16_t step = w.rows < room ? w.rows : room;
        w.selection = uint16_t(w.selection - step);
        Shift(w, int16_t(-step));
        return true;
    }
    case PickMove::PageDown: {
        uint16_t room = uint16_t(w.count - w.bottom);
        uint16_t step = w.rows < room ? w.rows : room;
        w.selection = uint16_t(w.selection + step);
        Shift(w, int16_t(step));
        return true;
    }
    }
    return false;
}
