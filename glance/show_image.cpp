#include "show_image.h"

#include "adapter.h"
#include "bios_video.h"
#include "field_input.h"
#include "hardware.h"
#include "imaging_kit.h"
#include "interrupt_call.h"
#include "kit_state.h"
#include "program.h"
#include "show_image_rules.h"
#include "text_page.h"

namespace {
constexpr uint16_t kBiosActivePage = 0x0062;
constexpr uint8_t kMessageColumn = 3;
constexpr uint16_t kStandardOutput = 1;
constexpr int16_t kUnknownSizeType = 7;     // VGA 640x480x16
constexpr uint16_t kLentWorkBytes = 16000;  // words 1 to 8,000
constexpr int16_t kDrawPage = 1;
constexpr int16_t kGraphics = 1, kText = 0;

void WaitForKey() {
    while (ReadKeyCode() == kKeyNone) {
    }
}


// The message on row 2 and the prompt on row 4, both from column 3, on a
// screen cleared to light grey on black.
void ShowMessage(TextView message) {
    ClearPage();
    // A part on each row: a blank line, the message (no text here), a blank
    // line, the prompt; the message and the prompt from kMessageColumn.
    static constexpr TextView kParts[] = {Literal("\r\n"), {}, Literal("\r\n\r\n"),
                                          Literal("Press any key to continue!")};
    // Row in the high byte, column in the low: each row down, the column
    // turning between 0 and kMessageColumn - 1.
    uint16_t rowColumn = 0;
    for (const TextView& part : kParts) {
        // On the page the BIOS shows, where DOS writes.
        PlaceCursor(PeekByte(kBiosDataSegment, kBiosActivePage), rowColumn);
        WriteHandle(kStandardOutput, part.text ? part : message);
        rowColumn = uint16_t((rowColumn ^ (kMessageColumn - 1)) + 0x100);
    }
    WaitForKey();
}
}  // namespace

void ShowImage(TextView fileName, int16_t* paletteBuffer, int16_t* kitWorkArea) {
    int16_t type = QueryImageType(fileName);
    if (type == kImageNoType) type = kUnknownSizeType;
    // A picture of another depth than its type's (true colour, 8 bits typed
    // as 16 colours) would be drawn as garbage: the kit picks the type that
    // holds it on this display.
    const int16_t adapter = DetectAdapter();
    type = TypeForDisplay(type, adapter);

    ImageVerdict verdict = JudgeImageType(type, adapter);
    if (verdict != ImageVerdict::Show) {
        ShowMessage(VerdictMessage(verdict));
        return;
    }

    AttachWorkBuffer(reinterpret_cast<uint8_t*>(&kitWorkArea[1]), kLentWorkBytes);
    if (SelectDisplayType(type) != kImageOk) return;
    if (SwitchVideoMode(kGraphics) != kImageOk) return;
    if (LoadImagePalette(type, fileName, paletteBuffer) == kImageOk) ApplyPalette(paletteBuffer);
    // On the types with several pages the picture is built out of sight.
    DrawImageFile(fileName, 0, 0, kDrawPage);
    ShowDisplayPage(kDrawPage);
    WaitForKey();
    ShowDisplayPage(0);
    SwitchVideoMode(kText);
}
