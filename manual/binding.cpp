/*
 * Checks a program and a text and joins them into one file. Bind first cuts the program back to
 * its image, finds the single record inside it and tests that the record agrees with what follows
 * the image. Only then does CheckDocument scan the text and count its pages. The record gets the
 * text's offset and page count, and the text goes directly behind the image. The first failure
 * ends the work with its message.
 */
#include "binding.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "bound_document.h"
#include "mz_header.h"

namespace {
constexpr uint32_t kMaxLineLength = 80;  // what the screen shows of a line
constexpr uint8_t kCr = 0x0D, kLf = 0x0A, kEndOfFile = 0x1A;

std::string AtLine(uint32_t line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

// Offsets of every copy of the record's signature in the program.
std::vector<size_t> FindSignatures(const Bytes& program) {
    std::vector<size_t> found;
    const auto* signature = reinterpret_cast<const uint8_t*>(kBoundSignature);
    auto at = program.begin();
    while (true) {
        at = std::search(at, program.end(), signature, signature + sizeof kBoundSignature);
        if (at == program.end()) return found;
        found.push_back(size_t(at - program.begin()));
        // Steps one byte, not a whole signature, so overlapping copies are counted too.
        ++at;
    }
}
}  // namespace

// One pass over the bytes, with lineStart marking where the current line began. Stops at the first
// fault and names its line, counted from 1; lines and pages are filled in only after the scan
// succeeds.
DocumentCheck CheckDocument(const Bytes& document) {
    DocumentCheck check;
    if (document.empty() || document.back() != kEndOfFile) {
        check.error = "the document must end with one 1Ah byte (DOS end of file)";
        return check;
    }
    const size_t end = document.size() - 1;  // the final 1Ah
    uint32_t line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < end; ++i) {
        uint8_t byte = document[i];
        if (byte == kLf) {
            check.error = AtLine(line, "bare LF line end; every line must end with CR LF");
            return check;
        }
        if (byte != kCr) continue;
        // The final 1Ah lies outside the scan, so a CR directly before it has no LF.
        if (i + 1 >= end || document[i + 1] != kLf) {
            check.error = AtLine(line, "CR without LF; every line must end with CR LF");
            return check;
        }
        // The difference leaves out the CR: 80 characters pass, 81 are refused.
        if (i - lineStart > kMaxLineLength) {
            check.error = AtLine(line, std::to_string(i - lineStart) + " characters; at most " +
                                           std::to_string(kMaxLineLength) + " fit on the screen");
            return check;
        }
        // Without this skip the next round would take the LF for a bare one.
        ++i;  // the LF
        lineStart = i + 1;
        ++line;
    }
    // Characters after the last CR LF leave lineStart short of end. A document of just 1Ah passes,
    // with one line.
    if (lineStart != end) {
        check.error = AtLine(line, "no CR LF before the final 1Ah byte");
        return check;
    }
    // The reader reads the final 1Ah as one more, empty, line.
    check.lines = line;
    // Rounds up, with the 1Ah line counted: 23 text lines make 24 and fit one page, while 24 make
    // 25 and need two.
    check.pages = (check.lines + kPageLineCount - 1) / kPageLineCount;
    if (check.pages > kMaxPages) {
        check.error = std::to_string(check.pages) + " pages of " + std::to_string(kPageLineCount) +
                      " lines; the reader holds at most " + std::to_string(kMaxPages);
        return check;
    }
    return check;
}

BindResult Bind(const Bytes& file, const Bytes& document) {
    BindResult result;
    MzReport report = CheckMzHeader(file);
    if (!report.failures.empty()) {
        result.error = report.failures.front();
        return result;
    }
    // The program is the paged image; a document may follow it already.
    Bytes program(file.begin(), file.end() - long(report.appendedBytes));
    std::vector<size_t> records = FindSignatures(program);
    // With none there is nothing to fill in; with several, nothing tells which one the reader
    // uses.
    if (records.size() != 1) {
        result.error = std::to_string(records.size()) +
                       " document records found, expected exactly one (is it LEAFLET?)";
        return result;
    }
    BoundDocument record;
    if (records[0] + sizeof record > program.size()) {
        result.error = "its document record is cut off";
        return result;
    }
    // Copied out bytewise, since the record may sit at any offset in the image.
    std::memcpy(&record, program.data() + records[0], sizeof record);
    // A bound reader gets its document replaced, so LEAFLET.EXE itself
    // serves for any text; anything else behind the image is refused.
    bool bound = record.textStart == program.size() && report.appendedBytes != 0;
    if (!bound && (record.textStart != kUnboundTextStart || report.appendedBytes != 0)) {
        result.error = std::to_string(report.appendedBytes) +
                       " bytes lie behind its image that its document record does not account for";
        return result;
    }
    DocumentCheck check = CheckDocument(document);
    if (!check.error.empty()) {
        result.error = check.error;
        result.documentAtFault = true;
        return result;
    }
    // The image keeps its length when the record is written back, so its size is the offset where
    // the text will start.
    record.textStart = uint32_t(program.size());
    char count[kPageCountWidth + 1];
    // Right-aligned with leading spaces; the NUL needs the extra byte here but is not copied into
    // the record.
    std::snprintf(count, sizeof count, "%*u", int(kPageCountWidth), unsigned(check.pages));
    std::memcpy(record.pageCountText, count, kPageCountWidth);

    result.file = program;
    std::memcpy(result.file.data() + records[0], &record, sizeof record);
    result.file.insert(result.file.end(), document.begin(), document.end());
    return result;
}
