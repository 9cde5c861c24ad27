// Checks that a DOS executable's MZ header agrees with its file. Bytes
// appended behind the load image (a document) are allowed and reported.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "mz_header.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mzcheck PROGRAM.EXE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::printf("FAIL %s: cannot open\n", argv[1]);
        return 1;
    }
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), {});
    MzReport report = CheckMzHeader(file);
    for (const std::string& failure : report.failures) std::printf("FAIL %s: %s\n", argv[1], failure.c_str());
    std::printf("%s: image %u bytes, segment %u bytes, appended %u bytes\n", argv[1],
                unsigned(report.imageBytes), unsigned(report.segmentBytes), unsigned(report.appendedBytes));
    return report.failures.empty() ? 0 : 1;
}
