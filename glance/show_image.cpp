#include "show_image.h"

#include "adapter.h"
#include "bios_video.h"
#include "field_input.h"
#include "hardware.h"
#include "imaging_kit.h"
#include "interrupt_call.h"
#include "program.h"
#include "show_image_rules.h"

namespace {
constexpr uint8_t kVideoInterrupt = 0x10;
constexpr uint8_t kMessageAttribute = 0x07;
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

// Moves the cursor of the page the BIOS shows (where DOS output goes) to a
// column of its row.
void CursorToColumn(uint8_t column) {
    VideoState state = ReadVideoState();
    Registers at = Interrupt(kVideoInterrupt, 0x0300, HighLow(state.activePage, 0));
    Interrupt(kVideoInterrupt, 0x0200, HighLow(state.activePage, 0), 0,
              HighLow(at.dh(), uint8_t(column - 1)));
}

void ClearAndHome() {
    VideoState state = ReadVideoState();
    uint8_t rows = EgaAnswers() ? uint8_t(PeekByte(kBiosDataSegment, kBiosLastTextRow) + 1) : 25;
    Interrupt(kVideoInterrupt, 0x0600, HighLow(kMessageAttribute, 0), 0,
              HighLow(uint8_t(rows - 1), uint8_t(state.columns - 1)));
    Interrupt(kVideoInterrupt, 0x0200, HighLow(state.activePage, 0), 0, 0);
}

// The message on row 2 and the prompt on row 4, both from column 3.
void ShowMessage(TextView message) {
    const TextView newLine = Literal("\r\n");
    ClearAndHome();
    WriteHandle(kStandardOutput, newLine);
    CursorToColumn(kMessageColumn);
    WriteHandle(kStandardOutput, message);
    WriteHandle(kStandardOutput, newLine);
    WriteHandle(kStandardOutput, newLine);
    CursorToColumn(kMessageColumn);
    WriteHandle(kStandardOutput, Literal("Press any key to continue!"));
    WaitForKey();
}
}  // namespace

void ShowImage(TextView fileName, int16_t* paletteBuffer, int16_t* kitWorkArea) {
    int16_t type = QueryImageType(fileName);
    if (type == kImageNoType) type = kUnknownSizeType;
    // A picture of another depth than its type's (true colour, 8 bits typed
    // as 16 colours) would be drawn as garbage: the kit picks the type that
    // holds it on this display.
    type = TypeForDisplay(type, DetectAdapter());

    ImageVerdict verdict = JudgeImageType(type, DetectAdapter());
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
