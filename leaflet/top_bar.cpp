/*
 * Builds the page field; the digits come out lowest first and are appended backwards, so page 12
 * is stored as 2, 1.
 */
#include "top_bar.h"

CountedString<kPageFieldWidth> PageFieldText(uint16_t page, TextView pageCountText) {
    CountedString<kPageFieldWidth> field;
    field.Assign(Literal("PAGE:"));
    char digits[5];
    uint16_t count = 0;
    do {
        digits[count++] = char('0' + page % 10);
        page = uint16_t(page / 10);
    } while (page != 0);
    while (count > 0) field.Append(digits[--count]);
    field.Append('/');
    field.Append(pageCountText);
    return field;
}
