/*
 * Measures a DOS executable from its MZ header words and notes each rule it breaks. Only a file
 * under 32 bytes ends the check early; otherwise every rule is tested, so one report can hold
 * several failures.
 */
#include "mz_header.h"

namespace {
uint16_t Word(const std::vector<uint8_t>& file, size_t at) {
    return uint16_t(file[at] | (file[at + 1] << 8));
}
}  // namespace

MzReport CheckMzHeader(const std::vector<uint8_t>& file) {
    MzReport report;
    auto check = [&](bool ok, const char* what) {
        if (!ok) report.failures.emplace_back(what);
    };
    if (file.size() < 32) {
        check(false, "too short for an MZ header");
        return report;
    }
    const uint16_t lastPage = Word(file, 2), pages = Word(file, 4), relocations = Word(file, 6);
    const uint16_t headerParagraphs = Word(file, 8), minAlloc = Word(file, 10), maxAlloc = Word(file, 12);
    const uint16_t ss = Word(file, 14), sp = Word(file, 16), ip = Word(file, 20), cs = Word(file, 22);
    const uint32_t headerBytes = headerParagraphs * 16u;
    // Counts the last page as full, which holds only while lastPage is 0, as checked below.
    const uint32_t pagedBytes = pages * 512u;
    // Kept at 0 rather than wrapping when the header claims more than the pages hold; 3 pages and
    // 2 paragraphs leave 1536 - 32 = 1504.
    report.imageBytes = pagedBytes > headerBytes ? pagedBytes - headerBytes : 0;
    report.segmentBytes = report.imageBytes + minAlloc * 16u;
    report.appendedBytes = file.size() > pagedBytes ? uint32_t(file.size() - pagedBytes) : 0;
    // With SP 0 the first push wraps to offset 0xFFFE, so the stack top is 64 KiB.
    const uint32_t stackTop = sp == 0 ? 0x10000u : sp;

    check(file[0] == 'M' && file[1] == 'Z', "signature MZ");
    check(lastPage == 0, "last-page count 0: the image fills whole pages");
    check(pagedBytes <= file.size(), "pages do not exceed the file");
    check(relocations == 0, "no relocations");
    check(headerBytes >= 28 && headerBytes < pagedBytes, "header size");
    check(ss == 0 && cs == 0, "CS and SS are the load segment");
    check(ip < report.imageBytes, "entry inside the image");
    check(minAlloc == maxAlloc, "allocation is exactly what the program needs");
    check(report.segmentBytes <= 0x10000u + 15, "code, data and stack fit one segment");
    check(stackTop <= report.segmentBytes && stackTop >= report.imageBytes,
          "stack top inside the allocation");
    return report;
}
