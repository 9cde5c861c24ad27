// Which pictures the installed display shows, and what GLANCE tells the
// user about the others.
#pragma once
#include <stdint.h>
#include "counted_string.h"

enum class ImageVerdict : uint8_t {
    Show,
    NeedsCga,
    NeedsEga,
    NeedsVga,
    NeedsHercules,
    NotValid,  // negative or unknown type: not a picture the kit can draw
};

// The display check comes first, and covers only the kit's types 0 to 21;
// every other value passes it and is then judged not valid.
ImageVerdict JudgeImageType(int16_t displayType, int16_t adapterCode);

// The message line of a verdict (empty for Show).
TextView VerdictMessage(ImageVerdict verdict);
