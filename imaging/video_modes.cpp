// Setting the modes: the BIOS's, the Video7 BIOS's own call, the Hercules
// card by its ports; the way back to the text mode the program had; and the
// Super VGA chips.
#include "adapter.h"
#include "bios_video.h"
#include "hardware.h"
#include "imaging_kit.h"
#include "interrupt_call.h"
#include "kit_state.h"
#include "video_memory.h"
#include "video_ports.h"

namespace {

constexpr uint16_t kGetMode = 0x0F00, kSelectPage = 0x0500;
constexpr uint16_t kVideo7Query = 0x6F00, kVideo7GetMode = 0x6F04, kVideo7SetMode = 0x6F05;
constexpr uint16_t kVideo7Answer = 0x5637;  // "V7"
constexpr uint16_t kVideoBios = 0xC000;
constexpr uint16_t kParadiseSignatureAt = 0x007D;  // "VGA="
constexpr uint16_t kParadiseNameWithin = 500;      // "PARADISE" starts in these bytes
constexpr uint16_t kBiosFontHeight = 0x0085;
static_assert(kBiosFontHeight == kBiosLastTextRow + 1);
constexpr uint16_t kBiosCursorShape = 0x0060;  // end line, then start line
constexpr uint16_t kCursorShapeBits = 0x3F1F;  // start line with the hide bit, end line
constexpr uint16_t kSetCursorShape = 0x0100;
constexpr uint16_t kLoad8x8Font = 0x1112, kSelectScanLines = 0x1200, kDisplayCombination = 0x1A00;
constexpr uint8_t kScanLines350 = 0x01, kScanLinesFunction = 0x30;

// CRTC registers 0-11 of the Hercules card.
constexpr uint8_t kHerculesGraphicsCrtc[12] = {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02,
                                               0x57, 0x57, 0x02, 0x03, 0x00, 0x00};
constexpr uint8_t kHerculesTextCrtc[12] = {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06,
                                           0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C};

__attribute__((always_inline)) inline bool RomHolds(uint16_t offset, const char* text) {
    for (uint16_t i = 0; text[i]; ++i)
        if (PeekByte(kVideoBios, uint16_t(offset + i)) != uint8_t(text[i])) return false;
    return true;
}

bool ParadiseRom() {
    if (RomHolds(kParadiseSignatureAt, "VGA=")) return true;
    for (uint16_t at = 0; at < kParadiseNameWithin; ++at)
        if (RomHolds(at, "PARADISE")) return true;
    return false;
}

bool IsVideo7Type(int16_t type) { return type >= kFirstVideo7Type; }
bool IsParadiseType(int16_t type) { return type >= kFirstParadiseType && type < kFirstVideo7Type; }

uint8_t BiosMode() { return uint8_t(VideoBios(kGetMode) & 0x7F); }

void SetBiosMode(uint8_t mode) {
    if (BiosMode() != mode) VideoBios(mode);
}

uint8_t Video7Mode() { return uint8_t(VideoBios(kVideo7GetMode)); }

bool VgaBios() { return uint8_t(VideoBios(kDisplayCombination)) == 0x1A; }

__attribute__((always_inline)) inline void HerculesCrtc(const uint8_t* table) {
    for (uint8_t i = 0; i < 12; ++i) SetIndexed(kHerculesCrtcIndex, i, table[i]);
}

void HerculesGraphics() {
    OutByte(kHerculesConfig, kHercAllowBothPages);
    OutByte(kHerculesMode, kHercGraphics);  // video off while the CRTC changes
    HerculesCrtc(kHerculesGraphicsCrtc);
    FarFillWords(0xB000, 0, 0, 0x8000);  // both pages
    OutByte(kHerculesMode, kHercGraphics | kHercVideoOn);
}

void HerculesText() {
    OutByte(kHerculesMode, kHercBlink);
    HerculesCrtc(kHerculesTextCrtc);
    OutByte(kHerculesMode, kHercBlink | kHercVideoOn);
    OutByte(kHerculesConfig, kHercTextOnly);
}

// Sets the mode of a type; false when the BIOS did not take it.
bool SetTypeMode(int16_t type) {
    uint8_t mode = Geometry(type).biosMode;
    if (IsVideo7Type(type)) {
        uint8_t video7Mode = uint8_t(mode + kVideo7ModeOffset);
        VideoBios(kVideo7SetMode, video7Mode);
        if (Video7Mode() != video7Mode) return false;
        Video7AfterModeSet();
        return true;
    }
    SetBiosMode(mode);
    if (BiosMode() != mode) return false;
    if (IsParadiseType(type)) ParadiseAfterModeSet();
    if (type >= kFirstTsengType && type < kFirstParadiseType) ProbeTseng();
    return true;
}

// The standard VGA types 6 to 8 are modes 11h to 13h.
constexpr uint8_t kStandardModeOfType0 = 0x0B;
static_assert(kDisplayTypes[6].biosMode == 6 + kStandardModeOfType0 &&
              kDisplayTypes[7].biosMode == 7 + kStandardModeOfType0 &&
              kDisplayTypes[8].biosMode == 8 + kStandardModeOfType0);

// The standard VGA type of the same colours, for a Super VGA type whose
// mode the BIOS did not set.
int16_t StandardTypeFor(int16_t type) {
    const TypeGeometry& g = Geometry(type);
    return g.bitsPerPixel == 8 ? 8 : g.planes == 4 ? 7 : 6;
}

void RecordTextMode() {
    uint8_t mode = BiosMode();
    if (mode > 3 && mode != 7) return;
    Kit.textMode = mode;
    Kit.textRows = 25;
    Kit.textFontHeight = 0;
    // A mode set (and a font load) gives the cursor the BIOS's own shape.
    Kit.textCursorShape = PeekWord(kBiosDataSegment, kBiosCursorShape) & kCursorShapeBits;
    if (EgaAnswers()) {
        // The last row and the font height side by side: one word.
        uint16_t rowAndFont = PeekWord(kBiosDataSegment, kBiosLastTextRow);
        Kit.textRows = uint8_t(rowAndFont + 1);
        Kit.textFontHeight = uint8_t(rowAndFont >> 8);
    }
}

void RestoreTextMode() {
    uint8_t mode = Kit.textMode;
    if (mode == 0xFF) mode = MonochromeCrtc() ? 7 : 3;
    // An 8-line font gave the program 43 rows (350 lines) or 50 (400 lines).
    bool smallFont = Kit.textFontHeight == 8 && Kit.textRows > 25;
    bool vga = smallFont && VgaBios();
    if (vga && Kit.textRows <= 43) VideoBios(kSelectScanLines | kScanLines350, kScanLinesFunction);
    VideoBios(mode);
    if (smallFont) VideoBios(kLoad8x8Font);
    VideoBios(kSetCursorShape, 0, Kit.textCursorShape);
}

}  // namespace

uint16_t VideoBios(uint16_t ax, uint16_t bx, uint16_t cx) { return Interrupt(0x10, ax, bx, cx).ax; }

void VideoBiosTable(uint16_t ax, uint16_t cx, uint16_t table) { Interrupt(0x10, ax, 0, cx, table); }

uint16_t VideoBios(uint16_t ax) { return VideoBios(ax, 0); }

uint8_t ChipsPresent() {
    if (Kit.chips != 0xFF) return Kit.chips;
    uint8_t chips = 0;
    if (IsVgaAdapter(DetectAdapter())) {
        // A BIOS without the Video7 call leaves BX as it was.
        if (Interrupt(0x10, kVideo7Query, 0).bx == kVideo7Answer)
            chips = kChipVideo7;
        else if (ParadiseRom())
            chips = kChipParadise;
        else
            chips = ProbeTseng();
    }
    Kit.chips = chips;
    return chips;
}

RulesChip ChipForRules() {
    uint8_t chips = ChipsPresent();
    return chips & kChipVideo7 ? RulesChip::Video7
           : chips & kChipParadise ? RulesChip::Paradise : RulesChip::TsengOrNone;
}

bool ShownModeIsSet() {
    int16_t type = Kit.shown;
    if (type < 0) return false;
    if (type == kTypeHercules) return true;
    uint8_t mode = Geometry(type).biosMode;
    if (IsVideo7Type(type))
        return Video7Mode() == uint8_t(mode + kVideo7ModeOffset);
    return BiosMode() == mode;
}

int16_t SwitchVideoMode(int16_t graphics) {
    if (graphics == 0) {
        if (Kit.shown == kTypeHercules) HerculesText();
        RestoreTextMode();
        Kit.shown = -1;
        return kImageOk;
    }
    if (graphics != 1) return kImageWrongMode;
    int16_t type = Kit.selected;
    if (type < 0) return kImageNoType;
    RecordTextMode();
    Kit.shown = type;
    if (type == kTypeHercules) {
        HerculesGraphics();
    } else if (!SetTypeMode(type) && type >= kFirstTsengType) {
        // Not drawn into the wrong mode: shown in the VGA's own mode of the
        // same colours, cut at its edge.
        int16_t standard = StandardTypeFor(type);
        Kit.shown = standard;
        SetBiosMode(uint8_t(standard + kStandardModeOfType0));
    }
    return kImageOk;
}

// The card's two pages: page 1 is the one bit.
constexpr uint8_t kHercPage1Bit = 7;
static_assert(kHercPage1 == 1 << kHercPage1Bit && kDisplayTypes[kTypeHercules].pages == 2);

int16_t ShowDisplayPage(int16_t page) {
    int16_t type = Kit.shown >= 0 ? Kit.shown : Kit.selected;
    if (type < 0) return kImageWrongMode;
    if (uint16_t(page) >= Geometry(type).pages) return kImageNoSuchPage;  // negative too
    if (Kit.shown < 0 || !ShownModeIsSet()) return kImageWrongMode;
    if (type == kTypeHercules)
        OutByte(kHerculesMode, uint8_t(kHercGraphics | kHercVideoOn | page << kHercPage1Bit));
    else
        VideoBios(uint16_t(kSelectPage | page));
    return kImageOk;
}
