// The screen as a picture: text modes drawn with an 8x16 code page 437 font in
// the 16 text colours; graphics modes as their adapter model shows them.
#pragma once

#include <filesystem>

#include "testpc/machine.h"
#include "video/adapter.h"

namespace testpc {

Picture ScreenPicture(const Machine::Impl& machine);
RgbImage ToRgb(const Picture& picture);
void WritePng(const RgbImage& image, const std::filesystem::path& file);

// The 16 text colours as 0xRRGGBB.
uint32_t TextColour(int index);

// The 8x16 glyph of a CP437 character: 16 rows, bit 7 the leftmost pixel.
const uint8_t* Glyph(uint8_t ch);

}  // namespace testpc
