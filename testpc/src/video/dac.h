// The VGA and MCGA colour lookup table behind ports 3C6h-3C9h: 256 entries
// of 6-bit red, green and blue, written and read three values at a time.
#pragma once

#include <array>
#include <cstdint>

#include "video/colours.h"

namespace testpc {

class Dac {
public:
    static constexpr uint16_t kPelMask = 0x3C6, kReadIndex = 0x3C7, kWriteIndex = 0x3C8, kData = 0x3C9;

    bool Write(uint16_t port, uint8_t value) {
        switch (port) {
            case kPelMask: pelMask_ = value; return true;
            case kReadIndex: readIndex_ = value; step_ = 0; reading_ = true; return true;
            case kWriteIndex: writeIndex_ = value; step_ = 0; reading_ = false; return true;
            case kData: {
                pending_[step_++] = uint8_t(value & 0x3F);
                if (step_ == 3) {
                    entries_[writeIndex_++] = {pending_[0], pending_[1], pending_[2]};
                    step_ = 0;
                }
                return true;
            }
        }
        return false;
    }
    // DAC state at 3C7h: 3 after a read index was set, 0 after a write index.
    bool Read(uint16_t port, uint8_t& value) {
        switch (port) {
            case kPelMask: value = pelMask_; return true;
            case kReadIndex: value = reading_ ? 3 : 0; return true;
            case kWriteIndex: value = writeIndex_; return true;
            case kData: {
                const Dac6& e = entries_[readIndex_];
                value = step_ == 0 ? e.r : step_ == 1 ? e.g : e.b;
                if (++step_ == 3) {
                    step_ = 0;
                    ++readIndex_;
                }
                return true;
            }
        }
        return false;
    }
    void Set(int index, Dac6 value) { entries_[size_t(index & 0xFF)] = value; }
    Dac6 Get(int index) const { return entries_[size_t(index & 0xFF)]; }
    uint8_t PelMask() const { return pelMask_; }
    void SetPelMask(uint8_t mask) { pelMask_ = mask; }
    uint32_t Colour(uint8_t index) const { return DacColour(entries_[index & pelMask_]); }

private:
    std::array<Dac6, 256> entries_{};
    uint8_t pelMask_ = 0xFF;
    uint8_t readIndex_ = 0, writeIndex_ = 0;
    uint8_t pending_[3] = {};
    uint8_t step_ = 0;
    bool reading_ = false;
};

}  // namespace testpc
