// How the displays turn colour numbers into light, and the palettes the
// video BIOSes load. Colours are 0xRRGGBB; DAC values are 6 bits a channel.
#pragma once

#include <array>
#include <cstdint>

namespace testpc {

struct Dac6 {
    uint8_t r, g, b;
};

// The 16 colours of a CGA monitor (colour 6 is brown).
uint32_t CgaColour(int index);
// A 6-bit EGA palette value on a 350-line colour display: bits 0-2 blue, green,
// red at 2/3 intensity, bits 3-5 at 1/3 (00h/55h/AAh/FFh a channel).
uint32_t EgaColour(uint8_t value);
// The same value on a 200-line (CGA-type) display: bits 0-2 and 4 as RGBI.
uint32_t RgbiColour(uint8_t value);
// On a monochrome display: bit 3 video, bit 4 intensity.
uint32_t MonoColour(uint8_t value);
// A 6-bit DAC level as 8 bits: v * 255 / 63, rounded.
uint8_t DacLevel(uint8_t v);
uint32_t DacColour(Dac6 c);

// The first 64 DAC entries the VGA BIOS loads for each kind of mode: the EGA
// colours (16-colour and text modes), their RGBI reading (200-line modes and
// the CGA modes) and the grey levels of mode 0Fh.
enum class DacSet { Ega, Rgbi, Mono };
Dac6 DefaultDac64(DacSet set, int index);
// The 256 entries loaded for the 256-colour modes (the last 8 are black).
Dac6 DefaultDac256(int index);

}  // namespace testpc
