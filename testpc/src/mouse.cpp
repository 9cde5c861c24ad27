// A mouse driver on INT 33h (reset, show, hide, read, place, text cursor), or
// none at all: then the vector's offset is 0 and calling it fails the run.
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
}

void Machine::Impl::Int33() {
    const bool attached = cfg.mouse == MouseMode::Present;
    switch (ax()) {
        case 0x0000:
            if (!attached) {
                SetAX(0);
                return;
            }
            mouseReset = true;
            mouseShowCount = -1;
            mouseX = 320;
            mouseY = 100;
            mouseScreenMask = 0x77FF;
            mouseCursorMask = 0x7700;
            SetAX(0xFFFF);
            SetBX(2);
            return;
        case 0x0001:
            if (mouseShowCount < 0) ++mouseShowCount;
            return;
        case 0x0002:
            --mouseShowCount;
            return;
        case 0x0003:
            SetBX(attached ? mouseButtons : 0);
            SetCX(uint16_t(mouseX));
            SetDX(uint16_t(mouseY));
            return;
        case 0x0004: {
            int cell = Columns() == 40 ? 16 : 8;
            mouseX = std::clamp(int(int16_t(cx())), 0, 639) / cell * cell;
            mouseY = std::clamp(int(int16_t(dx())), 0, 199) / 8 * 8;
            return;
        }
        case 0x0007: case 0x0008:  // ranges: accepted, the whole screen stays reachable
            return;
        case 0x000A:
            if (bx() == 0) {
                mouseScreenMask = cx();
                mouseCursorMask = dx();
            }
            return;
        default:
            FaultHere("INT 33h function AX=" + std::to_string(ax()) + " is not implemented in the test PC");
    }
}

}  // namespace testpc
