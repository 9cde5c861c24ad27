#include "xfile.h"

#include "adapter.h"
#include "critical_error_guard.h"
#include "hardware.h"
#include "interrupt_call.h"
#include "key_codes.h"
#include "picker_layout.h"
#include "screen.h"
#include "text_page.h"
#include "sort_strings.h"
#include "trim.h"

namespace {
constexpr uint16_t kFileAttributes = 0x27;  // read-only, hidden, system, archive
constexpr uint16_t kDtaName = 0x1E;
constexpr int16_t kDoubleLine = 2;

// The search's transfer area lives on the stack of the walk that uses it:
// no resident bytes for it between pop-ups.
struct SearchArea {
    uint8_t bytes[43];
};
constexpr char kAllFiles[] = "*.*";  // with its NUL, as DOS takes it

uint16_t Near(const void* p) { return uint16_t(reinterpret_cast<uintptr_t>(p)); }

// A search call in the fixed image: DS the program's segment, ES and the
// registers not given 0.
// CX rides in the high half of the first word, so three registers carry all.
__attribute__((noinline)) bool SearchDos(CriticalErrorGuard& guard, uint32_t cxAx, uint16_t dx = 0) {
    CallImage = RegistersForPairs(uint16_t(cxAx), uint32_t(dx) << 16 | cxAx >> 16);
    CallImage.es = 0;
    return guard.Dos(CallImage);
}

// Sets the search's transfer area and starts it; false when nothing matched.
bool FindFirst(CriticalErrorGuard& guard, SearchArea& area) {
    SearchDos(guard, 0x1A00, Near(area.bytes));
    if (guard.CriticalErrorMet()) return false;
    return SearchDos(guard, uint32_t(kFileAttributes) << 16 | 0x4E00, Near(kAllFiles));
}

bool FindNext(CriticalErrorGuard& guard) { return SearchDos(guard, 0x4F00); }

// Into an entry already 12 blanks long: the name's end stays blank.
void TakeFoundName(ListEntry& entry, const SearchArea& area) {
    const char* found = reinterpret_cast<const char*>(area.bytes + kDtaName);
    for (uint16_t i = 0; i < kPickerNameWidth && found[i] != 0; ++i) entry.text[i] = found[i];
}

// On the active page, through the pop-up's own placing call.
void SetCursor(int16_t row, int16_t column) {
    PlaceCursor(ActivePageNumber(), uint16_t(((row - 1) << 8) | (column - 1)));
}

// The picker's colours, at a fixed place for its whole run.
PickerColours colours;

// An empty directory or a failed search: a one-line frame, then any key.
void ShowNoFiles() {
    DrawFrame(kPickerTop, kPickerLeft, PickerBottom(1), kPickerRight, kDoubleLine,
              colours.frame, ActivePage);
    SetCursor(kPickerListRow, kPickerListColumn);
    PrintAtCursor(Literal("No files    "), colours.list, ActivePage);
    WaitForKey();
}
}  // namespace

// One walk for both uses, so that the search is set up in one place.
__attribute__((noinline)) uint16_t WalkFiles(ListEntry* listing, uint16_t take) {
    CriticalErrorGuard guard;
    SearchArea area;
    if (!FindFirst(guard, area)) return 0;
    uint16_t n = 1;
    for (;;) {
        if (take != 0) {
            if (listing[n].length < kPickerNameWidth) break;
            TakeFoundName(listing[n], area);
            if (n >= take) break;
        } else if (n == 0xFFFF) {
            break;
        }
        if (!FindNext(guard)) break;
        ++n;
    }
    return guard.CriticalErrorMet() ? 0 : n;
}

// Called, not copied into the pop-up body: measured, the copy there costs
// 240 bytes.
__attribute__((noinline)) void FilePicker(ListEntry& name, int16_t& key, ListEntry* listing, uint16_t listingEntries) {
    colours = PickerColoursFor(DetectAdapter());
    uint16_t found = WalkFiles(listing, 0);
    uint16_t room = uint16_t(listingEntries - 1);
    uint16_t count = found < room ? found : room;
    for (uint16_t k = 1; k <= count; ++k) listing[k].Fill(' ', kPickerNameWidth);
    if (count != 0) WalkFiles(listing, count);
    if (count == 0) {
        ShowNoFiles();
        name.Clear();
        key = kKeyEsc;
        return;
    }
    SortStrings(&listing[1], int16_t(count), 0);

    key = int16_t(count);
    int16_t rows = int16_t(PickerRows(count));
    int16_t selection = 1;
    DrawFrame(kPickerTop, kPickerLeft, PickerBottom(uint16_t(rows)), kPickerRight, kDoubleLine,
              colours.frame, ActivePage);
    const int16_t normal = colours.list, highlight = colours.highlight;
    const int16_t row = kPickerListRow, column = kPickerListColumn;
    PickList(&listing[1], rows, key, selection, normal, highlight, row, column);
    name.Assign(TrimBlanks(listing[selection].View()));
}
