// The reader in the test PC: starting it, and what its pages should show,
// worked out from the bytes of the bound file itself.
#pragma once
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "binding.h"
#include "bound_document.h"
#include "testpc/fixture.h"

namespace leaflet_test {

inline Bytes ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline BoundDocument RecordOf(const Bytes& file) {
    auto at = std::search(file.begin(), file.end(), kBoundSignature, kBoundSignature + sizeof kBoundSignature);
    BoundDocument record{};
    if (at != file.end()) std::memcpy(&record, &*at, sizeof record);
    return record;
}

// Lines as the reader reads them from offset on: a CR ends a line and the
// byte after it is skipped, a final 1Ah is dropped, 128 bytes at most.
inline std::vector<std::string> LinesFrom(const Bytes& file, size_t offset, size_t count = SIZE_MAX) {
    std::vector<std::string> lines;
    size_t at = offset;
    while (at < file.size() && lines.size() < count) {
        size_t n = std::min<size_t>(128, file.size() - at);
        std::string line(file.begin() + long(at), file.begin() + long(at + n));
        size_t cr = line.find('\r');
        if (cr != std::string::npos) {
            line.resize(cr);
            at += cr + 2;
        } else {
            at += n;
        }
        if (!line.empty() && line.back() == '\x1A') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// A bound reader and its document, page by page.
struct Document {
    Bytes file;
    BoundDocument record{};
    std::vector<std::string> lines;

    explicit Document(Bytes bound) : file(std::move(bound)), record(RecordOf(file)) {
        lines = LinesFrom(file, record.textStart);
    }
    int Pages() const { return int((lines.size() + 23) / 24); }
    std::string PageCountText() const { return std::string(record.pageCountText, 4); }
    // Line 1 to 24 of page p, padded to 256 columns.
    std::string Line(int page, int line) const {
        size_t index = size_t((page - 1) * 24 + line - 1);
        std::string text = index < lines.size() ? lines[index] : "";
        return text + std::string(256 - text.size(), ' ');
    }
    // What screen row (2 to 25) shows of page p with the text shifted to column shift.
    std::string Shown(int page, int row, int shift = 1) const { return Line(page, row - 1).substr(size_t(shift - 1), 80); }
};

// A reader bound to a document of the test's own.
inline Bytes BindReader(const std::string& text) {
    BindResult result = Bind(ReadHostFile(LEAFBARE_EXE), Bytes(text.begin(), text.end()));
    EXPECT_EQ(result.error, "");
    return result.file;
}

// A reader with any bytes as its document, past the bind tool's checks,
// and the page count text given.
inline Bytes UncheckedReader(const std::string& text, const char (&pageCount)[5]) {
    Bytes file = ReadHostFile(LEAFBARE_EXE);
    auto at = std::search(file.begin(), file.end(), kBoundSignature, kBoundSignature + sizeof kBoundSignature);
    EXPECT_NE(at, file.end());
    BoundDocument record{};
    std::memcpy(record.signature, kBoundSignature, sizeof kBoundSignature);
    record.textStart = uint32_t(file.size());
    std::memcpy(record.pageCountText, pageCount, 4);
    std::memcpy(&*at, &record, sizeof record);
    file.insert(file.end(), text.begin(), text.end());
    return file;
}

// Lines "Pnn Lnn" plus tail, CR LF each, for pages of 24, with the final 1Ah.
inline std::string NumberedDocument(int pages, const std::string& tail = " text") {
    std::string text;
    for (int p = 1; p <= pages; ++p)
        for (int l = 1; l <= 24; ++l) {
            char head[16];
            std::snprintf(head, sizeof head, "P%02d L%02d", p, l);
            text += head + tail + "\r\n";
        }
    return text + "\x1A";
}

class ReaderTest : public testpc::TestPc {
protected:
    Document shipped{ReadHostFile(LEAFLET_EXE)};

    // The reader on drive C: as LEAFLET.EXE, started with tail, run until it
    // waits for a key.
    testpc::RunResult StartReader(const std::string& tail = "", const Bytes* file = nullptr) {
        pc().Files().AddFile("C:\\LEAFLET.EXE", file ? *file : shipped.file);
        return StartDos("C:\\LEAFLET.EXE", tail, testpc::Until::KeyWait());
    }
    // A left or right click at a text cell: held for one timer tick only, so
    // that one poll sees it; the reader's pause after reading the mouse is
    // longer than that. The poll that saw it acts a pause later.
    void Click(int row, int column, uint16_t buttons = 1) {
        pc().MoveMouseToCell(row, column);
        pc().SetMouseButtons(buttons);
        Continue(testpc::Until::Ticks(1));
        pc().SetMouseButtons(0);
        Continue(testpc::Until::Ticks(8));
        Continue();
    }
    // Keys one at a time, each carried out before the next: the BIOS
    // buffer holds only 15.
    void PressEach(const std::string& list) {
        size_t at = 0;
        while (at <= list.size()) {
            size_t comma = list.find(',', at);
            if (comma == std::string::npos) comma = list.size();
            Press(list.substr(at, comma - at));
            at = comma + 1;
        }
    }
    void PressTimes(const std::string& key, int times) {
        for (int i = 0; i < times; ++i) Press(key);
    }
    std::string PageField() { return Row(1).substr(54, 15); }
    // "PAGE:n/cccc" padded to the field's 15 cells.
    static std::string FieldFor(int page, const std::string& count) {
        std::string text = "PAGE:" + std::to_string(page) + "/" + count;
        return text + std::string(15 - text.size(), ' ');
    }
    // Every text row shows page p of doc.
    void ExpectPage(const Document& doc, int page, int shift = 1) {
        for (int row = 2; row <= 25; ++row)
            ASSERT_EQ(Row(row), doc.Shown(page, row, shift)) << "page " << page << " row " << row;
    }
};

}  // namespace leaflet_test
