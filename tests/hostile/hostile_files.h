// Files no picture viewer should trust: broken headers, runs that run off
// the end, palettes that are not there, and files that change or fail
// between the listing and the choice. Each is made at test time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hostile {

// What happens to the file after the picker has listed it and before the
// user picks it.
enum class Mishap {
    None,
    Shrinks,     // cut to kShrunkSize bytes
    Vanishes,    // deleted
    DriveFails,  // every access to the drive fails through INT 24h
    ReadsFail,   // opening works, every read fails through INT 24h
};

constexpr size_t kShrunkSize = 300;

struct HostileFile {
    std::string name;     // 8.3, upper case
    std::string what;     // one line for failure messages
    std::vector<uint8_t> bytes;
    // What the kit's type query answers for it (at the moment of the
    // choice, after any mishap) on a display without Video7 or Paradise:
    // a display type, -5 for not a picture or -6 for no type.
    int16_t type;
    Mishap mishap = Mishap::None;
    // The header's layout is one a viewer can draw (1 bit in 1 to 4 planes,
    // 2 or 4 bits in 1, 8 bits in 1, 3 or 4; Xmin <= Xmax, Ymin <= Ymax;
    // bytes per line above 0); a file typed but not drawable is no valid
    // picture.
    bool drawable = true;
};

std::vector<HostileFile> HostileFiles();

// Well-formed small pictures of each kind, for soaks and as fuzz seeds:
// the same shapes the kit's own test pictures have.
std::vector<HostileFile> GoodPictures();

}  // namespace hostile
