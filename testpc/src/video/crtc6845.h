// The 6845 CRT controller of the MDA, Hercules, CGA and MCGA: an index port
// and, at the port after it, the register the index selects.
#pragma once

#include <cstdint>
#include <optional>

namespace testpc {

class Crtc6845 {
public:
    explicit Crtc6845(uint16_t indexPort) : port_(indexPort) {}

    std::optional<uint8_t> Read(uint16_t port) const {
        if (port == port_) return index_;
        if (port == port_ + 1) return regs_[index_ & 0x1F];
        return std::nullopt;
    }
    bool Write(uint16_t port, uint8_t value) {
        if (port == port_) index_ = value;
        else if (port == port_ + 1) regs_[index_ & 0x1F] = value;
        else return false;
        return true;
    }
    uint8_t& operator[](int reg) { return regs_[reg]; }
    uint8_t operator[](int reg) const { return regs_[reg]; }
    // Registers 0Ch and 0Dh: the first cell shown, in words.
    uint32_t Start() const { return uint32_t(regs_[0x0C]) << 8 | regs_[0x0D]; }

private:
    uint16_t port_;
    uint8_t index_ = 0, regs_[32] = {};
};

}  // namespace testpc
