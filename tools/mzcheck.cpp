// Checks that a DOS executable's MZ header agrees with its file: whole pages,
// no relocations, one segment, stack inside the allocation. Bytes appended
// behind the load image (a document) are allowed and reported.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {
uint16_t Word(const std::vector<uint8_t>& file, size_t at) {
    return uint16_t(file[at] | (file[at + 1] << 8));
}

int failures = 0;
void Check(bool ok, const char* what) {
    if (!ok) {
        std::printf("FAIL %s\n", what);
        ++failures;
    }
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mzcheck PROGRAM.EXE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), {});
    if (file.size() < 32) {
        std::printf("FAIL %s: %zu bytes is no MZ file\n", argv[1], file.size());
        return 1;
    }
    const uint16_t lastPage = Word(file, 2), pages = Word(file, 4), relocations = Word(file, 6);
    const uint16_t headerParagraphs = Word(file, 8), minAlloc = Word(file, 10), maxAlloc = Word(file, 12);
    const uint16_t ss = Word(file, 14), sp = Word(file, 16), ip = Word(file, 20), cs = Word(file, 22);
    const uint32_t headerBytes = headerParagraphs * 16u;
    const uint32_t pagedBytes = pages * 512u;
    const uint32_t imageBytes = pagedBytes - headerBytes;
    const uint32_t segmentBytes = imageBytes + minAlloc * 16u;
    const uint32_t stackTop = sp == 0 ? 0x10000u : sp;

    Check(file[0] == 'M' && file[1] == 'Z', "signature MZ");
    Check(lastPage == 0, "last-page count 0: the image fills whole pages");
    Check(pagedBytes <= file.size(), "pages do not exceed the file");
    Check(relocations == 0, "no relocations");
    Check(headerBytes >= 28 && headerBytes < pagedBytes, "header size");
    Check(ss == 0 && cs == 0, "CS and SS are the load segment");
    Check(ip < imageBytes, "entry inside the image");
    Check(minAlloc == maxAlloc, "allocation is exactly what the program needs");
    Check(segmentBytes <= 0x10000u + 15, "code, data and stack fit one segment");
    Check(stackTop <= segmentBytes && stackTop >= imageBytes, "stack top inside the allocation");

    std::printf("%s: image %u bytes, segment %u bytes, appended %zu bytes\n", argv[1],
                unsigned(imageBytes), unsigned(segmentBytes),
                file.size() >= pagedBytes ? file.size() - pagedBytes : size_t(0));
    return failures == 0 ? 0 : 1;
}
