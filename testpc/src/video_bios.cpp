// INT 10h text services shared by every adapter, keeping the BIOS data area
// fields as a real video BIOS keeps them.
#include <cstring>

#include "hex.h"
#include "impl.h"
#include "video/cga_graphics.h"

namespace testpc {
namespace {

// Scan lines chosen with INT 10h 12h/30h for the next mode set (VGA): 0 200, 1 350, 2 400.
constexpr uint8_t kCellHeightForScanLines[3] = {8, 14, 16};

}  // namespace

// Goes by the mode number in the data area, not by the adapter's own state, so the answer holds
// only once ApplyMode has stored that number.
uint16_t Machine::Impl::TextSegment() const {
    uint8_t mode = bda.Byte(bda::kVideoMode);
    if (mode == 7 || mode == 0x0F) return 0xB000;
    if (mode >= 0x0D) return 0xA000;
    return 0xB800;
}

// Byte offset cut to 16 bits. The page size is read afresh each time because a font load in
// CharacterGenerator changes it and so moves every page but page 0.
uint16_t Machine::Impl::PageOffset(uint8_t page) const { return uint16_t(page * bda.Word(bda::kPageSize)); }

// The data area holds the index of the last row, so 24 gives 25 rows and 42 gives 43. A zero
// there, or an adapter that does not load fonts, gives 25.
int Machine::Impl::Rows() const {
    if (video->LoadsFonts() && bda.Byte(bda::kLastRow)) return bda.Byte(bda::kLastRow) + 1;
    return 25;
}

// A zero width falls back to 80, so that cell addresses computed as row * columns do not collapse
// onto one row.
int Machine::Impl::Columns() const {
    uint16_t c = bda.Word(bda::kColumns);
    return c ? c : 80;
}

void Machine::Impl::InitVideo() {
    if (video->BuildRom(mem + 0xC0000)) {
        // Checksum byte so a ROM scan accepts the module.
        uint32_t length = uint32_t(mem[0xC0002]) * 512;
        uint8_t sum = 0;
        // Stops one byte short of the module's end, since that last byte receives the checksum.
        for (uint32_t i = 0; i + 1 < length; ++i) sum = uint8_t(sum + mem[0xC0000 + i]);
        // Makes all the module's bytes add up to 0 modulo 256: a sum of 34h, for instance, stores
        // CCh.
        mem[0xC0000 + length - 1] = uint8_t(-sum);
    }
    InstallHandler(0x10, [this] { Int10(); }, StubReturn::Iret, true);
    bda.SetByte(bda::kEgaSwitches, cfg.egaSwitches);
    SetMode(video->MonochromeDisplay() ? 7 : 3, true);
}

// Int10 drops the result, so a program learns of a refusal by reading the mode back with AH=0Fh,
// as GFXCHECK does.
bool Machine::Impl::SetMode(uint8_t mode, bool clear) {
    std::optional<ModeInfo> info = video->BiosMode(mode);
    if (!info) return false;  // the BIOS ignores modes it lacks: nothing changes
    ApplyMode(*info, clear);
    return true;
}

// Common end of SetMode and of the adapter's extended calls, so both leave the same data area
// behind. The mode is taken by value because text modes replace its cell height before the adapter
// sees it.
void Machine::Impl::ApplyMode(ModeInfo info, bool clear) {
    const bool ega = video->LoadsFonts();
    const uint8_t mode = info.number;
    const bool mono = info.monochrome;
    if (!info.Graphics()) {
        info.cellHeight = video->FontHeight();
        // A choice of 3 or more means none was made and keeps the adapter's font height. The bound
        // also guards the table index.
        if (ega && scanLinesChoice < 3 && !mono) info.cellHeight = kCellHeightForScanLines[scanLinesChoice];
        // CharacterGenerator divides this by a new font's height to find the rows: 16 x 25 = 400
        // lines hold 50 rows of an 8-line font.
        textScanLines = uint16_t(info.cellHeight * info.rows);
    }
    bda.SetByte(bda::kVideoMode, mode);
    bda.SetWord(bda::kColumns, info.columns);
    bda.SetWord(bda::kPageSize, info.pageSize);
    bda.SetWord(bda::kPageStart, 0);
    for (int p = 0; p < 8; ++p) bda.SetCursor(uint8_t(p), 0);
    bda.SetByte(bda::kCursorEnd, mono ? 0x0C : 0x07);
    bda.SetByte(bda::kCursorStart, mono ? 0x0B : 0x06);
    bda.SetByte(bda::kActivePage, 0);
    // SelectPage writes to this port pair, and the palette code adds 6 to it to reach the status
    // port, so it must match the display type.
    bda.SetWord(bda::kCrtcPort, mono ? 0x3B4 : 0x3D4);
    // The CGA registers' values the BIOS keeps (mode control, colour select);
    // the EGA and VGA BIOSes leave them for their own modes.
    if (mode < 8) {
        bda.SetByte(bda::kModeControl, kCgaModeControl[mode]);
        bda.SetByte(bda::kColourSelect, mode == 6 ? 0x3F : 0x30);
    }
    if (ega) {
        bda.SetByte(bda::kLastRow, uint8_t(info.rows - 1));
        bda.SetByte(bda::kCharHeight, info.cellHeight);
        // Bit 7 records that memory was kept; AH=0Fh hands it back in AL.
        bda.SetByte(bda::kVideoControl, uint8_t((clear ? 0 : 0x80) | 0x60 | (mono ? 0x02 : 0)));
    }
    // Equipment word bits 4-5 follow the mode's display.
    bda.SetWord(bda::kEquipment, uint16_t((bda.Word(bda::kEquipment) & ~0x30) | (mono ? 0x30 : 0x20)));
    video->SetMode(info, clear);
}

// The page's start goes to the data area and the CRT controller, which counts
// it in words in the text and CGA modes and in bytes in the others.
void Machine::Impl::SelectPage(uint8_t page) {
    const uint16_t start = uint16_t(page * bda.Word(bda::kPageSize));
    bda.SetByte(bda::kActivePage, page);
    bda.SetWord(bda::kPageStart, start);
    // With 4096-byte text pages, page 1 starts at byte 1000h, which the controller takes as word
    // 800h.
    const uint16_t crtc = bda.Byte(bda::kVideoMode) < 8 ? uint16_t(start >> 1) : start;
    const uint16_t port = bda.Word(bda::kCrtcPort);
    // Each half needs its index written first and its data at the next port: 0Ch takes the high
    // byte, 0Dh the low one.
    PortOut(port, 1, 0x0C);
    PortOut(uint16_t(port + 1), 1, crtc >> 8);
    PortOut(port, 1, 0x0D);
    PortOut(uint16_t(port + 1), 1, crtc & 0xFF);
}

// Clips the window to the screen, then moves it cell by cell or hands the clipped window to
// ScrollPixels. An empty window changes nothing.
void Machine::Impl::ScrollWindow(bool up, int lines, int top, int left, int bottom, int right, uint8_t attr,
                                 uint8_t page) {
    const int cols = Columns(), rows = Rows();
    if (bottom >= rows) bottom = rows - 1;
    if (right >= cols) right = cols - 1;
    if (top > bottom || left > right) return;
    const int height = bottom - top + 1;
    // Zero lines, or more than the window holds, blanks the whole window.
    if (lines == 0 || lines > height) lines = height;
    if (GraphicsModeSet()) return ScrollPixels(up, lines, top, left, bottom, right, attr, page);
    const uint32_t base = Lin(TextSegment(), PageOffset(page));
    auto cell = [&](int r, int c) { return base + uint32_t((r * cols + c) * 2); };
    for (int i = 0; i < height; ++i) {
        // Rows are visited starting at the edge the text moves towards, so each source row is read
        // before it is overwritten. Scrolling rows 5-10 up by 2 fills row 5 from 7 and row 8 from
        // 10; rows 9 and 10 have no source and are blanked.
        int r = up ? top + i : bottom - i;
        int from = up ? r + lines : r - lines;
        bool blank = up ? from > bottom : from < top;
        for (int c = left; c <= right; ++c) {
            if (blank) {
                Wb(cell(r, c), 0x20);
                Wb(cell(r, c) + 1, attr);
            } else {
                Ww(cell(r, c), Rw(cell(from, c)));
            }
        }
    }
}

// Writes one character at the page's cursor and stores the new position only at the end. Without
// useAttr a text cell keeps the attribute it has, and graphicsColour serves in graphics modes.
void Machine::Impl::TeletypeOut(uint8_t ch, uint8_t page, uint8_t attr, bool useAttr, uint8_t graphicsColour) {
    const bool graphics = GraphicsModeSet();
    const int cols = Columns(), rows = Rows();
    uint16_t pos = bda.Cursor(page);
    int row = pos >> 8, col = pos & 0xFF;
    const uint32_t base = Lin(TextSegment(), PageOffset(page));
    switch (ch) {
        case 7: break;
        // Backspace only moves the cursor: it erases nothing and stops at column 0.
        case 8: if (col > 0) --col; break;
        case 10: ++row; break;
        case 13: col = 0; break;
        default: {
            if (graphics) {
                DrawCharacter(page, row, col, ch, useAttr ? attr : graphicsColour);
            } else {
                uint32_t at = base + uint32_t((row * cols + col) * 2);
                Wb(at, ch);
                if (useAttr) Wb(at + 1, attr);
            }
            if (++col >= cols) {
                col = 0;
                ++row;
            }
        }
    }
    // Reached by a line feed or by wrapping: a character at row 24, column 79 of an 80x25 screen
    // moves to row 25, so the page scrolls one line and the cursor returns to row 24.
    if (row >= rows) {
        // The new line takes the attribute of the cell the cursor stood on (graphics: colour 0).
        uint8_t fill = graphics ? 0 : Rb(base + uint32_t(((rows - 1) * cols + col) * 2) + 1);
        ScrollWindow(true, 1, 0, 0, rows - 1, cols - 1, fill, page);
        row = rows - 1;
    }
    bda.SetCursor(page, uint16_t(row << 8 | col));
}

void Machine::Impl::Int10() {
    const uint8_t function = ah();
    const bool ega = video->LoadsFonts();
    const int cols = Columns();
    auto cellAddress = [&](uint8_t page) {
        uint16_t pos = bda.Cursor(page);
        return Lin(TextSegment(), PageOffset(page)) + uint32_t(((pos >> 8) * cols + (pos & 0xFF)) * 2);
    };
    VideoAdapter::Call call{ax(), bx(), cx(), dx(), std::nullopt, false};
    // The adapter sees the call before the standard functions do. If it takes it, its register
    // values are copied back and the switch below is skipped.
    if (video->ExtendedCall(call)) {
        SetAX(call.ax);
        SetBX(call.bx);
        SetCX(call.cx);
        SetDX(call.dx);
        if (call.setMode) ApplyMode(*call.setMode, !call.keepMemory);
        return;
    }
    switch (function) {
        case 0x00: {
            // Bit 7 of AL asks to keep memory, so 83h sets mode 3 without clearing. Adapters that
            // do not load fonts have the bit masked off and clear anyway.
            SetMode(al() & 0x7F, !(ega && (al() & 0x80)));
            break;
        }
        case 0x01:
            bda.SetByte(bda::kCursorEnd, cl());
            bda.SetByte(bda::kCursorStart, ch());
            break;
        case 0x02:
            bda.SetCursor(bh(), dx());
            break;
        case 0x03:
            SetDX(bda.Cursor(bh()));
            SetCX(uint16_t(bda.Byte(bda::kCursorStart) << 8 | bda.Byte(bda::kCursorEnd)));
            break;
        case 0x05:
            // Higher page numbers are ignored; ApplyMode likewise resets cursors for pages 0-7
            // only.
            if (al() < 8) SelectPage(al());
            break;
        case 0x06:
        case 0x07:
            ScrollWindow(function == 0x06, al(), ch(), cl(), dh(), dl(), bh(), bda.Byte(bda::kActivePage));
            break;
        case 0x08: {
            if (GraphicsModeSet()) {
                uint16_t pos = bda.Cursor(bh());
                // The character code is 8 bits wide, so AH comes back as 0 here.
                SetAX(ReadCharacter(bh(), pos >> 8, pos & 0xFF));
                break;
            }
            uint32_t at = cellAddress(bh());
            SetAX(uint16_t(Rb(at + 1) << 8 | Rb(at)));
            break;
        }
        case 0x09:
        case 0x0A: {
            if (GraphicsModeSet()) {  // both take BL as the colour here
                uint16_t pos = bda.Cursor(bh());
                // Repeats stop at the right edge of the row in graphics modes, whereas the text
                // path below runs on into the following rows.
                for (int i = 0; i < cx() && (pos & 0xFF) + i < cols; ++i)
                    DrawCharacter(bh(), pos >> 8, (pos & 0xFF) + i, al(), bl());
                break;
            }
            uint32_t at = cellAddress(bh());
            // A large CX stops at the last cell of the page. The cursor does not move in either
            // path.
            uint32_t end = Lin(TextSegment(), PageOffset(bh())) + uint32_t(Rows() * cols * 2);
            for (uint16_t i = 0; i < cx() && at < end; ++i, at += 2) {
                Wb(at, al());
                if (function == 0x09) Wb(at + 1, bl());
            }
            break;
        }
        case 0x0E:
            // BL counts only in graphics modes; in text modes the cell's attribute stays.
            TeletypeOut(al(), bda.Byte(bda::kActivePage), 0, false, bl());
            break;
        case 0x0F:
            SetAX(uint16_t(cols << 8 | bda.Byte(bda::kVideoMode) | (bda.Byte(bda::kVideoControl) & 0x80)));
            SetBH(bda.Byte(bda::kActivePage));
            break;
        case 0x0B:
            ColourSelect();
            break;
        case 0x0C:
            video->PutPixel(bh(), cx(), dx(), al());
            break;
        case 0x0D:
            // When the adapter gives no pixel value, AL is left as it was.
            if (auto colour = video->GetPixel(bh(), cx(), dx())) SetAL(*colour);
            break;
        case 0x10:
            PaletteService();
            break;
        case 0x11:
            if (ega) CharacterGenerator();
            break;
        case 0x12: {
            EgaInfo info;
            if (bl() == 0x10) {
                if (video->EgaConfiguration(info, bda.Byte(bda::kVideoMode))) {
                    SetBH(info.bh);
                    SetBL(info.bl);
                    SetCH(info.ch);
                    SetCL(info.cl);
                }
                return;
            }
            // An EGA, or an adapter without loadable fonts, leaves AL unchanged, which tells the
            // caller that the function is not supported.
            if (!ega || cfg.adapter == Adapter::EgaColour || cfg.adapter == Adapter::EgaMono) return;
            // Takes effect at the next text mode set, in ApplyMode. AL must be read here, before
            // the line below overwrites it with the reply.
            if (bl() == 0x30 && al() <= 2) scanLinesChoice = al();
            SetAL(0x12);  // VGA: function supported
            break;
        }
        case 0x13: {
            uint8_t page = bh();
            // TeletypeOut moves the page's cursor with each character, so the old position is kept
            // for calls that leave bit 0 of AL clear.
            uint16_t saved = bda.Cursor(page);
            bda.SetCursor(page, dx());
            uint32_t src = Lin(es(), bp());
            for (uint16_t i = 0; i < cx(); ++i) {
                uint8_t ch = Rb(src++);
                uint8_t attr = bl();
                // With bit 1 set an attribute follows every character, control codes included. CX
                // counts characters, so CX=5 reads 10 bytes.
                if (al() & 2) attr = Rb(src++);
                // Control codes act on the cursor; a scroll they cause takes its fill from the
                // screen, not from the string's attribute.
                if (ch == 7 || ch == 8 || ch == 10 || ch == 13)
                    TeletypeOut(ch, page, 0, false);
                else
                    TeletypeOut(ch, page, attr, true);
            }
            if (!(al() & 1)) bda.SetCursor(page, saved);
            break;
        }
        case 0x1A: {
            uint8_t active, alternate;
            // A refused call returns with the registers unchanged; AL=1Ah on return marks one that
            // was accepted.
            if (al() > 1 || !video->DisplayCombination(bda.Byte(bda::kVideoMode), active, alternate)) return;
            if (al() == 0) {
                SetBL(active);
                SetBH(alternate);
            }
            SetAL(0x1A);
            break;
        }
        case 0x1B: case 0x1C: case 0x4F: case 0x6F: case 0xFE: case 0xCC: case 0xEF: case 0xFA:
            return;  // identifying calls of other BIOSes: not answered, registers unchanged
        default:
            FaultHere("INT 10h function AH=" + Hex2(function) + " is not implemented in the test PC");
    }
}

}  // namespace testpc
