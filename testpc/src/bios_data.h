// The BIOS data area at 0040:0000, kept as the BIOS, the video BIOS and DOS
// keep it: its fields by name, the keyboard buffer and the timer tick count.
// It is plain memory (programs read and write it too), so it is a view onto
// the machine's memory, not a copy.
#pragma once

#include <cstdint>

namespace testpc {

namespace bda {  // offsets in segment 0040h
constexpr uint16_t kCom1 = 0x00;           // port base of COM1
constexpr uint16_t kLpt1 = 0x08;           // port base of LPT1
constexpr uint16_t kEquipment = 0x10;      // INT 11h's word
constexpr uint16_t kBaseMemoryKb = 0x13;   // INT 12h's word
constexpr uint16_t kShiftFlags = 0x17;     // Shift, Ctrl, Alt and the locks
constexpr uint16_t kHeldKeys = 0x18;       // left Ctrl and Alt held, ...
constexpr uint16_t kKeyHead = 0x1A;        // keyboard buffer: next word to take
constexpr uint16_t kKeyTail = 0x1C;        // keyboard buffer: next word to fill
constexpr uint16_t kDiskStatus = 0x41;     // last INT 13h status
constexpr uint16_t kVideoMode = 0x49;
constexpr uint16_t kColumns = 0x4A;
constexpr uint16_t kPageSize = 0x4C;       // bytes
constexpr uint16_t kPageStart = 0x4E;      // of the active page in display memory
constexpr uint16_t kCursors = 0x50;        // row:column words of pages 0-7
constexpr uint16_t kCursorEnd = 0x60;      // cursor shape: last scan line
constexpr uint16_t kCursorStart = 0x61;    // and first
constexpr uint16_t kActivePage = 0x62;
constexpr uint16_t kCrtcPort = 0x63;       // 3B4h or 3D4h
constexpr uint16_t kModeControl = 0x65;    // last value written to the CGA's 3D8h
constexpr uint16_t kColourSelect = 0x66;   // and 3D9h
constexpr uint16_t kTicks = 0x6C;          // tick count since midnight, low word
constexpr uint16_t kTicksHigh = 0x6E;
constexpr uint16_t kMidnight = 0x70;       // the count passed midnight
constexpr uint16_t kBreak = 0x71;          // bit 7: Ctrl-Break was pressed
constexpr uint16_t kKeyBufferStart = 0x80;
constexpr uint16_t kKeyBufferEnd = 0x82;
constexpr uint16_t kLastRow = 0x84;        // rows less one (EGA and later)
constexpr uint16_t kCharHeight = 0x85;     // scan lines of a character
constexpr uint16_t kVideoControl = 0x87;   // bit 7: the last mode set kept display memory
constexpr uint16_t kEgaSwitches = 0x88;
constexpr uint16_t kKeyboardStatus = 0x96; // E0h/E1h prefix seen, right Ctrl, right Alt, enhanced
}  // namespace bda

class BiosDataArea {
public:
    void Attach(uint8_t* memory) { mem_ = memory + 0x400; }

    uint8_t Byte(uint16_t off) const { return mem_[off]; }
    uint16_t Word(uint16_t off) const { return uint16_t(mem_[off] | (mem_[off + 1] << 8)); }
    void SetByte(uint16_t off, uint8_t v) { mem_[off] = v; }
    void SetWord(uint16_t off, uint16_t v) {
        mem_[off] = uint8_t(v);
        mem_[off + 1] = uint8_t(v >> 8);
    }

    // The cursor of a display page: row in the high byte, column in the low.
    uint16_t Cursor(uint8_t page) const { return Word(uint16_t(bda::kCursors + 2 * (page & 7))); }
    void SetCursor(uint8_t page, uint16_t rowColumn) { SetWord(uint16_t(bda::kCursors + 2 * (page & 7)), rowColumn); }

    // The keyboard buffer: a ring of words between its start and end offsets.
    bool KeyBufferEmpty() const { return Word(bda::kKeyHead) == Word(bda::kKeyTail); }
    uint16_t PeekKey() const { return Word(Word(bda::kKeyHead)); }
    bool PushKey(uint16_t key) {  // false: the buffer is full
        const uint16_t tail = Word(bda::kKeyTail);
        uint16_t next = uint16_t(tail + 2);
        if (next >= Word(bda::kKeyBufferEnd)) next = Word(bda::kKeyBufferStart);
        if (next == Word(bda::kKeyHead)) return false;
        SetWord(tail, key);
        SetWord(bda::kKeyTail, next);
        return true;
    }
    uint16_t PopKey() {
        const uint16_t head = Word(bda::kKeyHead);
        const uint16_t key = Word(head);
        uint16_t next = uint16_t(head + 2);
        if (next >= Word(bda::kKeyBufferEnd)) next = Word(bda::kKeyBufferStart);
        SetWord(bda::kKeyHead, next);
        return key;
    }

    uint32_t Ticks() const { return Word(bda::kTicks) | (uint32_t(Word(bda::kTicksHigh)) << 16); }
    void SetTicks(uint32_t t) {
        SetWord(bda::kTicks, uint16_t(t));
        SetWord(bda::kTicksHigh, uint16_t(t >> 16));
    }

private:
    uint8_t* mem_ = nullptr;
};

}  // namespace testpc
