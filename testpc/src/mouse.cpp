// A mouse driver on INT 33h (reset, show, hide, read, place, text cursor), or
// none at all: then the vector's offset is 0 and calling it fails the run.
// Its text pointer is drawn into video memory, as real drivers draw it; its
// state is in mouse.h.
#include <algorithm>

#include "impl.h"

namespace testpc {

void Machine::Impl::InitMouse() {
    if (cfg.mouse == MouseMode::Absent) {
        // Offset 0: programs see no driver. A call anyway is a fault of the program.
        Assembler a{*this, kRomSegment, 0x0000};
        a.Trap([this] {
            ++handlerCalls[0x33];
            FaultHere("INT 33h issued although no mouse driver is installed (vector offset 0)");
        });
        a.Byte(0xCF);
        SetVector(0x33, kRomSegment, 0x0000);
        return;
    }
    InstallHandler(0x33, [this] { Int33(); }, StubReturn::Iret, true);
    // Like real drivers, it watches INT 10h for mode sets: the new mode's
    // screen has nothing of the old one to put back under the pointer.
    uint16_t hook = rom.Here();
    rom.Bytes({0x80, 0xFC, 0x00, 0x75, 0x09});  // cmp ah,0; jne chain
    rom.Bytes({0x9C, 0x2E, 0xFF, 0x1E});        // pushf; call far cs:[old]
    uint16_t callOperand = rom.Here();
    rom.Word(0);
    rom.Trap([this] {
        mouse.pointerDrawn = false;
        DrawPointer();
    });
    rom.Byte(0xCF);
    if (rom.Here() != hook + 5 + 9) throw std::logic_error("mouse driver's INT 10h hook");
    rom.Bytes({0x2E, 0xFF, 0x2E});              // chain: jmp far cs:[old]
    uint16_t jumpOperand = rom.Here();
    rom.Word(0);
    mouse.oldVideo = rom.Here();
    rom.Word(VectorOff(0x10));
    rom.Word(VectorSeg(0x10));
    Ww(Lin(kRomSegment, callOperand), mouse.oldVideo);
    Ww(Lin(kRomSegment, jumpOperand), mouse.oldVideo);
    SetVector(0x10, kRomSegment, hook);
}

void Machine::Impl::DrawPointer() {
    if (cfg.mouse != MouseMode::Present || mouse.showCount < 0 || mouse.pointerDrawn) return;
    const uint8_t mode = bda.Byte(bda::kVideoMode);
    if (mode > 3 && mode != 7) return;  // the text pointer only
    const int cellWidth = Columns() == 40 ? 16 : 8;
    const int row = std::min(mouse.y / 8, Rows() - 1), column = std::min(mouse.x / cellWidth, Columns() - 1);
    const uint32_t page = Lin(TextSegment(), PageOffset(bda.Byte(bda::kActivePage)));
    mouse.pointerAt = page + uint32_t((row * Columns() + column) * 2);
    mouse.pointerSaved = Rw(mouse.pointerAt);
    Ww(mouse.pointerAt, uint16_t((mouse.pointerSaved & mouse.screenMask) ^ mouse.cursorMask));
    mouse.pointerDrawn = true;
}

void Machine::Impl::ErasePointer() {
    if (!mouse.pointerDrawn) return;
    // Whatever the program wrote there meanwhile, the driver puts its saved cell back.
    Ww(mouse.pointerAt, mouse.pointerSaved);
    mouse.pointerDrawn = false;
}

void Machine::Impl::MovePointer(int x, int y) {
    ErasePointer();
    mouse.x = x;
    mouse.y = y;
    DrawPointer();
}

void Machine::Impl::Int33() {
    const bool attached = cfg.mouse == MouseMode::Present;
    switch (ax()) {
        case 0x0000:
            if (!attached) {
                SetAX(0);
                return;
            }
            ErasePointer();
            mouse.Reset();
            SetAX(0xFFFF);
            SetBX(2);
            return;
        case 0x0001:
            if (mouse.showCount < 0) ++mouse.showCount;
            DrawPointer();
            return;
        case 0x0002:
            ErasePointer();
            --mouse.showCount;
            return;
        case 0x0003:
            SetBX(attached ? mouse.buttons : 0);
            SetCX(uint16_t(mouse.x));
            SetDX(uint16_t(mouse.y));
            return;
        case 0x0004: {
            int cell = Columns() == 40 ? 16 : 8;
            MovePointer(std::clamp(int(int16_t(cx())), 0, 639) / cell * cell, std::clamp(int(int16_t(dx())), 0, 199) / 8 * 8);
            return;
        }
        case 0x0007: case 0x0008:  // ranges: accepted, the whole screen stays reachable
            return;
        case 0x000A:
            if (bx() == 0) {
                ErasePointer();
                mouse.screenMask = cx();
                mouse.cursorMask = dx();
                DrawPointer();
            }
            return;
        default:
            FaultHere("INT 33h function AX=" + std::to_string(ax()) + " is not implemented in the test PC");
    }
}

}  // namespace testpc
