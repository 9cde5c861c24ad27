// bind LEAFLET.EXE DOCUMENT.TXT OUT.EXE: makes a self-displaying document
// from the reader (as linked, or with a document already, which is
// replaced) and any text file that suits it.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "binding.h"

namespace {
// Takes the whole file in binary, so CR LF and 1Ah arrive unchanged. An empty file counts as read;
// CheckDocument turns an empty document away later.
bool ReadFile(const char* path, Bytes& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}
}  // namespace

// Exit status is 2 for wrong usage, 1 for a file that fails to read, bind or write, and 0 once the
// output is complete.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr,
                     "usage: bind LEAFLET.EXE DOCUMENT.TXT OUT.EXE\n"
                     "Makes OUT.EXE, a reader that shows the document: the document is\n"
                     "appended to the reader (replacing one it carries already).\n"
                     "The document: lines of at most 80 characters ending in CR LF,\n"
                     "code page 437, one 1Ah byte at the end, at most 2000 pages of 24 lines.\n");
        return 2;
    }
    Bytes program, document;
    if (!ReadFile(argv[1], program)) {
        std::fprintf(stderr, "bind: cannot read %s\n", argv[1]);
        return 1;
    }
    if (!ReadFile(argv[2], document)) {
        std::fprintf(stderr, "bind: cannot read %s\n", argv[2]);
        return 1;
    }
    // Both inputs are in memory and accepted before the output is opened, so a refusal leaves an
    // existing OUT.EXE as it was.
    BindResult result = Bind(program, document);
    if (!result.error.empty()) {
        std::fprintf(stderr, "bind: %s: %s\n", result.documentAtFault ? argv[2] : argv[1],
                     result.error.c_str());
        return 1;
    }
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(result.file.data()), std::streamsize(result.file.size()));
    // Closing flushes what is still buffered, so a write that fails this late still shows in the
    // stream test below.
    out.close();
    if (!out) {
        std::fprintf(stderr, "bind: cannot write %s\n", argv[3]);
        // A program cut short must not stay behind looking finished.
        std::remove(argv[3]);
        return 1;
    }
    return 0;
}
