#include "print_range.h"

void OrderMarks(Mark& start, Mark& end) {
    if (end.page < start.page || (end.page == start.page && end.row < start.row)) {
        Mark earlier = end;
        end = start;
        start = earlier;
    }
}

LineSpan LinesToPrint(Mark start, Mark end, int16_t page) {
    LineSpan span{1, 24};
    if (page == start.page) span.first = int16_t(start.row - 1);
    if (page == end.page) span.last = int16_t(end.row - 1);
    return span;
}
