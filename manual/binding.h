// Putting a program and its document together into one self-displaying
// file: the checks on the document and the filling-in of the program's
// record. Host code, used by the bind tool and its tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

struct DocumentCheck {
    std::string error;   // empty when the document can be bound
    uint32_t lines = 0;  // as the reader finds them, the final 1Ah line included
    uint32_t pages = 0;  // of 24 lines, rounded up
};

// Lines of at most 80 characters, each ending in CR LF, one 1Ah at the end;
// no more pages than the reader's page table holds.
DocumentCheck CheckDocument(const Bytes& document);

struct BindResult {
    std::string error;  // empty on success
    bool documentAtFault = false;  // the error is the document's, not the program's
    Bytes file;         // program with its record filled in, then the document
};

// program: the linked reader, or a bound one whose document is replaced.
// Refuses a file that is not MZ, has not exactly one record or carries
// bytes its record does not account for, and a document that
// CheckDocument refuses.
BindResult Bind(const Bytes& program, const Bytes& document);
