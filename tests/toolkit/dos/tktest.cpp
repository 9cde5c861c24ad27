// Runs one toolkit scenario, chosen by the first word of the command tail,
// and reports what it saw on standard output. The tests on the host check
// the report, the screen and the devices.
#include "adapter.h"
#include "delay_trim.h"
#include "field_input.h"
#include "hardware.h"
#include "line_file.h"
#include "mouse.h"
#include "printer.h"
#include "program.h"
#include "report.h"
#include "screen.h"

namespace {
constexpr uint16_t kBiosData = 0x40;
constexpr uint16_t kCrtcPortLow = 0x63;
constexpr uint16_t kTickLow = 0x6C;

CountedString<2000> bigText;
CountedString<128> lineBuffer;

int16_t Arg(TextView& tail) { return int16_t(NumberOf(NextWord(tail))); }

// The rest of the tail after one separating blank.
TextView RestOf(TextView tail) {
    if (tail.length > 0 && tail[0] == ' ') return TextView{tail.text + 1, uint16_t(tail.length - 1)};
    return tail;
}

void WaitKey() {
    while (ReadKeyCode() == kKeyNone) {
    }
}

// Makes the BIOS name the other CRT controller, so a new probe would differ.
void FlipCrtc() { PokeByte(kBiosData, kCrtcPortLow, PeekByte(kBiosData, kCrtcPortLow) ^ 0x60); }

void PlaceCursor(uint8_t page, int16_t row, int16_t column) {
    Registers regs;
    regs.ax = 0x0200;
    regs.bx = HighLow(page, 0);
    regs.dx = HighLow(uint8_t(row - 1), uint8_t(column - 1));
    CallInterrupt(0x10, regs);
}

void SayAdapter(TextView label) {
    Say(label);
    SayNumber(Literal("code"), AdapterCode);
    SayHex(Literal("segment"), VideoSegment);
    SayHex(Literal("port"), RetracePort);
    SayLine();
}

// Detects, waits for a key (so that the host can count the BIOS calls made
// so far), lets the BIOS name the other CRT controller, detects again,
// waits again and only then reports, so nothing else calls the BIOS between
// the waits.
void Adapter() {
    int16_t first = DetectAdapter();
    uint16_t segment = VideoSegment, port = RetracePort;
    WaitKey();
    FlipCrtc();
    int16_t again = DetectAdapter();
    FlipCrtc();
    WaitKey();
    SayNumber(Literal("result"), first);
    SayHex(Literal("segment"), segment);
    SayHex(Literal("port"), port);
    SayLine();
    SayNumber(Literal("again"), again);
    SayAdapter(Literal(""));
}

// cursor PAGE ROW COLUMN ATTRIBUTE PAGEARGUMENT TEXT
void Cursor(TextView tail) {
    uint8_t page = uint8_t(Arg(tail));
    int16_t row = Arg(tail), column = Arg(tail);
    int16_t attribute = Arg(tail), pageArgument = Arg(tail);
    PlaceCursor(page, row, column);
    PrintAtCursor(RestOf(tail), attribute, pageArgument);
}

// printat ROW COLUMN ATTRIBUTE TEXT; printat_sticky writes A at 1,1, lets
// the BIOS name the other controller, and writes B at 1,2.
void PrintAtScenario(TextView tail) {
    int16_t row = Arg(tail), column = Arg(tail), attribute = Arg(tail);
    PrintAt(RestOf(tail), row, column, attribute);
}

void PrintAtSticky() {
    PrintAt(Literal("A"), 1, 1, 0x07);
    FlipCrtc();
    PrintAt(Literal("B"), 1, 2, 0x07);
    FlipCrtc();
}

void Frame(TextView tail) {
    int16_t top = Arg(tail), left = Arg(tail), bottom = Arg(tail), right = Arg(tail);
    int16_t style = Arg(tail), attribute = Arg(tail), page = Arg(tail);
    DrawFrame(top, left, bottom, right, style, attribute, page);
}

void Fill(TextView tail) {
    int16_t top = Arg(tail), left = Arg(tail), bottom = Arg(tail), right = Arg(tail);
    int16_t attribute = Arg(tail), page = Arg(tail);
    FillWindow(top, left, bottom, right, attribute, page);
}

void State() {
    int16_t mode, page, bytes, rows, columns;
    GetScreenState(mode, page, bytes, rows, columns);
    SayNumber(Literal("mode"), mode);
    SayNumber(Literal("page"), page);
    SayNumber(Literal("bytes"), uint16_t(bytes));
    SayNumber(Literal("rows"), rows);
    SayNumber(Literal("columns"), columns);
    SayLine();
}

void SayMouse(TextView label) {
    int16_t x, y, buttons;
    ReadMouse(x, y, buttons);
    Say(label);
    SayNumber(Literal("x"), x);
    SayNumber(Literal("y"), y);
    SayNumber(Literal("buttons"), buttons);
    SayLine();
}

// mouse [FOREGROUND BACKGROUND]: reset, read, show, wait for a key, read,
// place at column 10 row 1, read, hide.
void Mouse(TextView tail) {
    int16_t result;
    ResetMouse(result);
    SayNumber(Literal("reset"), result);
    SayNumber(Literal("present"), MousePresent);
    SayLine();
    SayMouse(Literal("before"));
    if (tail.length) {
        int16_t foreground = Arg(tail), background = Arg(tail);
        SetMouseCursor(foreground, background);
    }
    ShowMouse();
    WaitKey();
    SayMouse(Literal("moved"));
    PlaceMouse(72, 0);
    SayMouse(Literal("placed"));
    HideMouse();
    WaitKey();
}

// lines NAME COUNT SIZE [POSITION]
void Lines(TextView tail) {
    TextView name = NextWord(tail);
    int16_t count = Arg(tail), size = Arg(tail);
    TextView position = NextWord(tail);
    int16_t handle;
    OpenFile(name, handle);
    SayNumber(Literal("handle"), handle);
    SayLine();
    if (handle == -1) return;
    if (position.length) SeekFile(handle, uint32_t(NumberOf(position)));
    SayNumber(Literal("start"), GetFilePos(handle));
    SayLine();
    lineBuffer.Fill(' ', uint16_t(size));
    for (int16_t i = 0; i < count; ++i) {
        TextView line = ReadLine(handle, Editable(lineBuffer));
        SayNumber(Literal("length"), line.length);
        SayText(Literal("text"), line);
        SayNumber(Literal("end"), AtEndOfFile(handle));
        SayNumber(Literal("position"), GetFilePos(handle));
        SayLine();
    }
    CloseFile(handle);
}

// open NAME: the handle, or -1; an empty name when the tail has none.
void Open(TextView tail) {
    int16_t handle;
    OpenFile(NextWord(tail), handle);
    SayNumber(Literal("handle"), handle);
    SayLine();
}

void CloseStandardOutput() {
    CloseFile(1);
    Say(Literal("still open"));
    SayLine();
}

// A handle that is not open: every answer is the failure result.
void BadHandle() {
    constexpr int16_t kNotOpen = 19;
    lineBuffer.Fill(' ', 128);
    SayNumber(Literal("position"), GetFilePos(kNotOpen));
    SayNumber(Literal("end"), AtEndOfFile(kNotOpen));
    SayNumber(Literal("length"), ReadLine(kNotOpen, Editable(lineBuffer)).length);
    SayLine();
}

uint32_t Vector24() {
    FarAddress vector = ReadVector(0x24);
    return uint32_t(vector.segment) << 16 | vector.offset;
}

// guard NAME: every operation on a file whose drive fails, with the
// critical-error vector looked at before and after each.
void Guard(TextView tail) {
    TextView name = NextWord(tail);
    uint32_t before = Vector24();
    int16_t handle;
    OpenFile(name, handle);
    SayNumber(Literal("handle"), handle);
    SayNumber(Literal("kept"), Vector24() == before);
    SayLine();
    if (handle == -1) return;
    lineBuffer.Fill(' ', 128);
    TextView line = ReadLine(handle, Editable(lineBuffer));
    SayNumber(Literal("length"), line.length);
    SayNumber(Literal("kept"), Vector24() == before);
    SayLine();
    SayNumber(Literal("end"), AtEndOfFile(handle));
    SayNumber(Literal("kept"), Vector24() == before);
    SayLine();
    SeekFile(handle, 0);
    SayNumber(Literal("position"), GetFilePos(handle));
    SayNumber(Literal("kept"), Vector24() == before);
    SayLine();
    CloseFile(handle);
    SayNumber(Literal("kept"), Vector24() == before);
    SayLine();
}

void Printer(TextView tail) {
    SayNumber(Literal("ready"), TestPrinter(Arg(tail)));
    SayLine();
}

void Idle() {
    SayNumber(Literal("idle"), ReadKeyCode());
    SayLine();
}

// keys: every key until Esc.
void Keys() {
    for (;;) {
        int16_t key = ReadKeyCode();
        if (key == kKeyNone) continue;
        SayNumber(Literal("key"), key);
        SayLine();
        if (key == kKeyEsc) return;
    }
}

// edit ROW COLUMN ATTRIBUTE FIELD, blanks in FIELD written as '_'; waits
// for a key before it reports, so that the host can look at the screen.
void Edit(TextView tail) {
    int16_t row = Arg(tail), column = Arg(tail), attribute = Arg(tail);
    TextView initial = NextWord(tail);
    CountedString<40> field;
    for (uint16_t i = 0; i < initial.length; ++i) field.Append(initial[i] == '_' ? ' ' : initial[i]);
    PlaceCursor(0, row, column);
    EditField(Editable(field), attribute);
    WaitKey();
    SayText(Literal("field"), field.View());
    SayLine();
}

uint16_t Ticks() { return PeekWord(kBiosData, kTickLow); }

// delay UNITS: the calibration, then how many ticks 0 and UNITS units took.
void Delay(TextView tail) {
    uint16_t units = uint16_t(Arg(tail));
    uint32_t calibration = CalibrateDelay();
    uint16_t start = Ticks();
    DelayUnits(0, calibration);
    uint16_t afterZero = Ticks();
    DelayUnits(units, calibration);
    uint16_t afterUnits = Ticks();
    SayNumber(Literal("calibration"), int32_t(calibration));
    SayNumber(Literal("zero"), uint16_t(afterZero - start));
    SayNumber(Literal("units"), uint16_t(afterUnits - afterZero));
    SayLine();
}

// bench fill|print|none ATTRIBUTE: the full 80 x 25 screen; "none" does
// all the rest, so that the host can subtract it from the count.
void Bench(TextView tail) {
    TextView what = NextWord(tail);
    int16_t attribute = Arg(tail);
    for (uint16_t i = 0; i < 2000; ++i) bigText.Append(char('A' + i % 26));
    PlaceCursor(0, 1, 1);
    DetectAdapter();
    if (what.Equals(Literal("fill"))) FillWindow(1, 1, 25, 80, attribute, ActivePage);
    if (what.Equals(Literal("print"))) PrintAtCursor(bigText.View(), attribute, ActivePage);
}

struct Scenario {
    TextView name;
    void (*run)(TextView tail);
};

constexpr Scenario kScenarios[] = {
    {Literal("adapter"), [](TextView) { Adapter(); }},
    {Literal("cursor"), Cursor},
    {Literal("printat"), PrintAtScenario},
    {Literal("printat_sticky"), [](TextView) { PrintAtSticky(); }},
    {Literal("frame"), Frame},
    {Literal("fill"), Fill},
    {Literal("state"), [](TextView) { State(); }},
    {Literal("mouse"), Mouse},
    {Literal("lines"), Lines},
    {Literal("open"), Open},
    {Literal("closestd"), [](TextView) { CloseStandardOutput(); }},
    {Literal("guard"), Guard},
    {Literal("badhandle"), [](TextView) { BadHandle(); }},
    {Literal("printer"), Printer},
    {Literal("printline"), [](TextView tail) { PrintLine(RestOf(tail)); }},
    {Literal("idle"), [](TextView) { Idle(); }},
    {Literal("keys"), [](TextView) { Keys(); }},
    {Literal("edit"), Edit},
    {Literal("delay"), Delay},
    {Literal("bench"), Bench},
};
}  // namespace

extern "C" int ProgramMain() {
    TextView tail = CommandTail();
    TextView name = NextWord(tail);
    for (const Scenario& scenario : kScenarios) {
        if (scenario.name.Equals(name)) {
            scenario.run(tail);
            return 0;
        }
    }
    Say(Literal("unknown scenario"));
    SayLine();
    return 1;
}
