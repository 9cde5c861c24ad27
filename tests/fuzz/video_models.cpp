/*
 * Models video memory as byte arrays that accept writes to one page. A table gives each display
 * type its layout, and a GuardedVideo built from an entry allocates four planes or one. SetMapMask
 * and SetBank store state that later writes use; Write and WriteBytes have PageOffset turn segment
 * and offset into an array index, or -1 for a fault, and RowByte does the reverse mapping from
 * picture coordinates. Fault aborts unless a handler was given, in which case it returns and the
 * caller carries on.
 */
#include "video_models.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace fuzzkit {

namespace {
constexpr uint32_t kGraphicsWindow = 0xA0000;
constexpr uint32_t kWindowBytes = 0x10000;
constexpr uint32_t kCgaBank = 0x2000;
constexpr uint32_t kHerculesBank = 0x2000;
constexpr uint32_t kHerculesPage = 0x8000;
constexpr uint32_t kSuperVgaMemory = 0x100000;  // 1 MB on every chip modelled

// Bytes the window moves per bank step: 64 KB further on is bank 1 for Tseng and Video7 but bank
// 10h for Paradise.
constexpr uint32_t kTseng = 0x10000, kParadise = 0x1000, kVideo7 = 0x10000;

// In display-type order.
constexpr VideoShape kShapes[kDisplayTypes] = {
    {Layout::CgaInterleave, 0xB800, 80, 200, 0, 1, 0},  // 0 CGA 320x200x4
    {Layout::CgaInterleave, 0xB800, 80, 200, 0, 1, 0},  // 1 CGA 640x200x2
    {Layout::Planar, 0xA000, 40, 200, 0x2000, 8, 0},    // 2 EGA 320x200x16
    {Layout::Planar, 0xA000, 80, 200, 0x4000, 4, 0},    // 3 EGA 640x200x16
    {Layout::Planar, 0xA000, 80, 350, 0x8000, 2, 0},    // 4 EGA 640x350x2
    {Layout::Planar, 0xA000, 80, 350, 0x8000, 2, 0},    // 5 EGA 640x350x16
    {Layout::Planar, 0xA000, 80, 480, 0, 1, 0},         // 6 VGA 640x480x2
    {Layout::Planar, 0xA000, 80, 480, 0, 1, 0},         // 7 VGA 640x480x16
    {Layout::Chain4, 0xA000, 320, 200, 0, 1, 0},        // 8 VGA 320x200x256
    {Layout::Hercules, 0xB000, 90, 348, 0x8000, 2, 0},  // 9 Hercules 720x348
    {Layout::Planar, 0xA000, 100, 600, 0, 1, 0},        // 10 Tseng 800x600x16
    {Layout::Banked, 0xA000, 640, 350, 0, 1, kTseng},   // 11
    {Layout::Banked, 0xA000, 640, 480, 0, 1, kTseng},   // 12
    {Layout::Banked, 0xA000, 800, 600, 0, 1, kTseng},   // 13
    {Layout::Planar, 0xA000, 100, 600, 0, 1, 0},        // 14 Paradise 800x600x16
    {Layout::Planar, 0xA000, 100, 600, 0, 1, 0},        // 15 Paradise 800x600x2
    {Layout::Banked, 0xA000, 640, 400, 0, 1, kParadise},  // 16
    {Layout::Banked, 0xA000, 640, 480, 0, 1, kParadise},  // 17
    {Layout::Planar, 0xA000, 100, 600, 0, 1, 0},        // 18 Video7 800x600x16
    {Layout::Banked, 0xA000, 640, 400, 0, 1, kVideo7},  // 19
    {Layout::Banked, 0xA000, 640, 480, 0, 1, kVideo7},  // 20
    {Layout::Banked, 0xA000, 800, 600, 0, 1, kVideo7},  // 21
};

// Widened before the shift so the segment's top bits survive. Different pairs can name the same
// byte: B800:2000 and B900:1000 both give BA000h.
uint32_t Linear(uint16_t segment, uint16_t offset) { return (uint32_t(segment) << 4) + offset; }

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%05X", value);
    return text;
}
}  // namespace

// The reference points into the constant table and stays valid for the whole run.
const VideoShape& ShapeOf(int displayType) {
    if (displayType < 0 || displayType >= kDisplayTypes) std::abort();
    return kShapes[displayType];
}

// A shape with page size 0 has one page, so whatever page is asked for becomes 0 and is not
// checked. With a handler set, construction continues after a page fault.
GuardedVideo::GuardedVideo(const VideoShape& shape, uint8_t page, FaultHandler onFault)
    : shape_(shape), page_(shape.pageSize ? page : 0), onFault_(std::move(onFault)) {
    if (page >= shape.pages && shape.pageSize) Fault("page " + std::to_string(page) + " does not exist");
    size_t bytes = 0;
    switch (shape.layout) {
    case Layout::CgaInterleave: bytes = 2 * kCgaBank; break;
    case Layout::Hercules: bytes = kHerculesPage; break;
    // All pages share the 64 KB of a plane, for example 8 pages of 2000h for type 2. A banked
    // model holds just the picture, 307,200 bytes at 640x480.
    case Layout::Planar: bytes = kWindowBytes; break;
    case Layout::Chain4: bytes = kWindowBytes; break;
    case Layout::Banked: bytes = size_t(shape.bytesPerRow) * shape.rows; break;
    }
    int planes = shape.layout == Layout::Planar ? 4 : 1;
    for (int p = 0; p < planes; ++p) planes_[p].assign(bytes, 0);
}

void GuardedVideo::Fault(const std::string& what) const {
    // Because a handler makes this return, callers that must not go on, such as those holding an
    // index of -1, return by themselves.
    if (onFault_) {
        onFault_(what);
        return;
    }
    std::fprintf(stderr, "video model: %s\n", what.c_str());
    std::abort();
}

// The mask is stored unchecked; an empty or oversized one faults when a write uses it.
void GuardedVideo::SetMapMask(uint8_t mask) {
    if (shape_.layout != Layout::Planar) Fault("map mask set outside a planar mode");
    mapMask_ = mask;
}

void GuardedVideo::SetBank(uint32_t bank) {
    if (shape_.layout != Layout::Banked) Fault("bank set outside a banked mode");
    // Tests where the window starts: with 64 KB steps bank 15 passes and 16 faults, with 4 KB
    // steps the last is 255. The 64-bit product keeps a huge bank from wrapping back into range.
    if (uint64_t(bank) * shape_.bankGranularity >= kSuperVgaMemory) Fault("bank " + std::to_string(bank) + " beyond the memory");
    bank_ = bank;
}

// The result indexes planes_ directly. For Planar it counts from A0000h and so includes the page
// start; for Hercules it counts from the page itself. In each case the test for linear below base
// comes first, because the unsigned subtraction would wrap.
int64_t GuardedVideo::PageOffset(uint16_t segment, uint16_t offset) const {
    const uint32_t linear = Linear(segment, offset);
    const uint32_t pageBytes = uint32_t(shape_.bytesPerRow) * shape_.rows;
    switch (shape_.layout) {
    case Layout::CgaInterleave: {
        const uint32_t base = Linear(shape_.segment, 0);
        // Each bank uses 8,000 of its 8,192 bytes; an address in the 192 left over gives -1.
        const uint32_t bankBytes = pageBytes / 2;
        if (linear < base || linear - base >= 2 * kCgaBank || (linear - base) % kCgaBank >= bankBytes) return -1;
        return linear - base;
    }
    case Layout::Hercules: {
        const uint32_t base = Linear(shape_.segment, 0) + page_ * kHerculesPage;
        // 348 rows over four banks are 87 rows of 90 bytes, so 7,830 bytes of each 8 KB bank are
        // picture.
        const uint32_t bankBytes = uint32_t(shape_.bytesPerRow) * (shape_.rows / 4);
        if (linear < base || linear - base >= kHerculesPage || (linear - base) % kHerculesBank >= bankBytes) return -1;
        return linear - base;
    }
    case Layout::Planar:
    case Layout::Chain4: {
        // Page 1 of type 2 starts at A2000h, and its first byte returns 2000h.
        const uint32_t base = Linear(shape_.segment, 0) + page_ * shape_.pageSize;
        if (linear < base || linear - base >= pageBytes) return -1;
        return linear - kGraphicsWindow;
    }
    case Layout::Banked: {
        if (linear < kGraphicsWindow || linear - kGraphicsWindow >= kWindowBytes) return -1;
        // At 800x600 the page has 75300h bytes: with 64 KB steps, bank 7 allows offsets up to
        // 52FFh, and 5300h gives -1.
        const uint64_t at = uint64_t(bank_) * shape_.bankGranularity + (linear - kGraphicsWindow);
        if (at >= pageBytes) return -1;
        return int64_t(at);
    }
    }
    return -1;
}

void GuardedVideo::Write(uint16_t segment, uint16_t offset, uint8_t value) {
    // Counted before the checks, so a faulting write is included.
    ++writes_;
    const int64_t at = PageOffset(segment, offset);
    if (at < 0) {
        Fault("write outside page " + std::to_string(page_) + " at linear " + Hex(Linear(segment, offset)) +
              (shape_.layout == Layout::Banked ? " (bank " + std::to_string(bank_) + ")" : ""));
        return;
    }
    if (shape_.layout != Layout::Planar) {
        planes_[0][size_t(at)] = value;
        return;
    }
    // With a handler the loop still runs: mask 0 changes no plane, and bits above the lower four
    // are ignored.
    if (mapMask_ == 0 || mapMask_ > 0x0F) Fault("planar write with map mask " + std::to_string(mapMask_));
    for (int p = 0; p < 4; ++p)
        if (mapMask_ & (1 << p)) planes_[p][size_t(at)] = value;
}

void GuardedVideo::WriteBytes(uint16_t segment, uint16_t offset, const uint8_t* bytes, uint16_t count) {
    if (count == 0) return;
    // Without this test the 16-bit sum below would wrap: 2 bytes at FFFFh would put the last one
    // at offset 0.
    if (uint32_t(offset) + count > 0x10000) {
        Fault("a string of " + std::to_string(count) + " bytes runs past the end of segment " + Hex(segment));
        return;
    }
    const int64_t first = PageOffset(segment, offset);
    const int64_t last = PageOffset(segment, uint16_t(offset + count - 1));
    // The page is contiguous between two allowed bytes unless a gap lies
    // between them (CGA's and Hercules' banks): then they are far apart.
    if (first < 0 || last < 0 || last - first != count - 1) {
        // With an end off the page, the string is replayed singly, so bytes on the page still land
        // and the fault names the exact address. Write does its own counting, which is why the
        // bulk count comes after this return.
        for (uint16_t i = 0; i < count; ++i) Write(segment, uint16_t(offset + i), bytes[i]);
        return;
    }
    writes_ += count;
    if (shape_.layout != Layout::Planar) {
        std::copy(bytes, bytes + count, planes_[0].begin() + first);
        return;
    }
    if (mapMask_ == 0 || mapMask_ > 0x0F) Fault("planar write with map mask " + std::to_string(mapMask_));
    for (int p = 0; p < 4; ++p)
        if (mapMask_ & (1 << p)) std::copy(bytes, bytes + count, planes_[p].begin() + first);
}

// Arguments are not checked; the caller keeps plane, row and column within the shape.
uint8_t GuardedVideo::RowByte(int plane, int y, int column) const {
    const uint32_t pageStart = page_ * shape_.pageSize;
    switch (shape_.layout) {
    case Layout::CgaInterleave:
        // Odd rows are in the second bank: row 5 starts at 2000h + 2 * 80 = 20A0h.
        return planes_[0][(y & 1) * kCgaBank + (y / 2) * shape_.bytesPerRow + column];
    case Layout::Hercules:
        // Row 6 is the second row of bank 2: 4000h + 90 = 405Ah. No page start is added, as
        // PageOffset has already taken it off.
        return planes_[0][(y & 3) * kHerculesBank + (y / 4) * shape_.bytesPerRow + column];
    case Layout::Planar:
        // Here the page start is needed: row 1 on page 1 of type 4 begins at 8000h + 80 = 8050h.
        return planes_[plane][pageStart + uint32_t(y) * shape_.bytesPerRow + column];
    case Layout::Chain4:
    case Layout::Banked:
        return planes_[0][uint32_t(y) * shape_.bytesPerRow + column];
    }
    return 0;
}

}  // namespace fuzzkit
