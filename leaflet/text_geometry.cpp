/*
 * Turns a number of columns and rows into the BIOS steps that set it, or into an impossible plan
 * when the adapter or the monochrome display has no such geometry. The columns pick the mode, and
 * more than 25 rows add the 8x8 font.
 */
#include "text_geometry.h"

namespace {
constexpr bool IsEga(uint16_t code) { return code == 4 || code == 5 || code == 10; }
constexpr bool IsVga(uint16_t code) { return code == 6 || code == 7 || code == 11; }
}  // namespace

TextModePlan PlanTextMode(uint16_t columns, uint16_t rows, uint16_t adapterCode, bool monochromeCrt) {
    constexpr TextModePlan kImpossible{false, 0, ScanLines::Keep, false};
    TextModePlan plan{true, 3, ScanLines::Keep, false};
    if (columns == 40) {
        if (monochromeCrt) return kImpossible;
        plan.mode = 1;
    } else if (columns == 80) {
        plan.mode = monochromeCrt ? 7 : 3;
    } else {
        return kImpossible;
    }
    if (rows == 25) return plan;
    if (rows == 43 && (IsEga(adapterCode) || IsVga(adapterCode))) {
        // An EGA always has 350 lines in text; a VGA must be told.
        if (IsVga(adapterCode)) plan.scanLines = ScanLines::Lines350;
    } else if (rows == 50 && IsVga(adapterCode)) {
        // With characters 8 lines high, 400 scan lines give 50 rows, and 350 give 43 whole ones.
        plan.scanLines = ScanLines::Lines400;
    } else {
        return kImpossible;
    }
    plan.font8x8 = true;
    return plan;
}
