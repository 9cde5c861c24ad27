// Numbers in hex, as the test PC's fault messages and traces show them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace testpc {

// `digits` digits, no suffix: "0A3F".
inline std::string Hex(unsigned v, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*X", digits, v);
    return buf;
}

// A register byte or word as DOS programmers write it: "0Ah", "4F02h".
inline std::string Hex2(unsigned v) { return Hex(v & 0xFF, 2) + "h"; }
inline std::string Hex4(unsigned v) { return Hex(v & 0xFFFF, 4) + "h"; }

// A real-mode address: "0070:0200".
inline std::string SegOff(uint16_t seg, uint16_t off) { return Hex(seg, 4) + ":" + Hex(off, 4); }

}  // namespace testpc
