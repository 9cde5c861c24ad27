// Shows one picture through the imaging kit the way GLANCE does and reports
// every result. It waits for a key twice: with the mode set and the palette
// loaded (so that a test can guard video memory and count what the drawing
// costs), and with the picture on screen; then it goes back to text.
//   KITSHOW [/43|/50] FILE TYPE [ATTACH [X Y PAGE [DRAW]]]
// /43, /50: first the text mode of a program that loaded the 8x8 font
// (43 rows in 350 lines, 50 in 400).
// TYPE: a type number, or "auto" for QueryImageType (-6 giving 7) and
// TypeForDisplay. ATTACH: bytes of the work area handed to the kit (0: its
// own buffer). DRAW 0 skips DrawImageFile (for the benchmark's baseline).
#include "adapter.h"
#include "field_input.h"
#include "imaging_kit.h"
#include "interrupt_call.h"
#include "kit_state.h"
#include "pcx_decoder.h"
#include "program.h"
#include "report.h"

namespace {
uint8_t workArea[16000];
int16_t palette[401];
uint16_t readCalls;

CountedString<80> name;  // room for names longer than DOS takes
}  // namespace

// The kit's reads, counted.
int16_t ReadSource(int16_t handle, uint8_t* to, uint16_t count) {
    ++readCalls;
    Registers regs = RegistersFor(0x3F00, uint16_t(handle), count, NearOffset(to));
    if (!KitDos(regs)) return -1;
    return int16_t(regs.ax);
}

extern "C" int ProgramMain() {
    TextView tail = CommandTail();
    TextView first = NextWord(tail);
    if (first.length && first[0] == '/') {
        bool rows43 = first.Equals(Literal("/43"));
        if (rows43) Interrupt(0x10, 0x1201, 0x0030);  // 350 scan lines (VGA)
        Interrupt(0x10, 0x0003);
        Interrupt(0x10, 0x1112);  // 8x8 font
        first = NextWord(tail);
    }
    name.Assign(first);
    TextView typeWord = NextWord(tail);
    TextView attachWord = NextWord(tail);
    int32_t attach = attachWord.length ? NumberOf(attachWord) : 16000;
    int16_t x = int16_t(NumberOf(NextWord(tail)));
    int16_t y = int16_t(NumberOf(NextWord(tail)));
    TextView pageWord = NextWord(tail);
    int16_t page = pageWord.length ? int16_t(NumberOf(pageWord)) : 1;
    TextView drawWord = NextWord(tail);
    bool draw = drawWord.length == 0 || NumberOf(drawWord) != 0;

    int16_t adapter = DetectAdapter();
    int16_t query = QueryImageType(name.View());
    int16_t type = int16_t(NumberOf(typeWord));
    if (typeWord.Equals(Literal("auto"))) {
        type = query == -6 ? 7 : query;
        type = TypeForDisplay(type, adapter);
    }
    int16_t attached = AttachWorkBuffer(workArea, uint16_t(attach));
    int16_t selected = SelectDisplayType(type);
    int16_t switched = SwitchVideoMode(1);
    int16_t loaded = LoadImagePalette(type, name.View(), palette);
    int16_t applied = loaded == 0 ? ApplyPalette(palette) : 99;
    while (ReadKeyCode() == 0) {
    }
    readCalls = 0;
    int16_t drawn = draw ? DrawImageFile(name.View(), x, y, page) : 99;
    uint16_t reads = readCalls;
    int16_t shown = ShowDisplayPage(page);
    uint8_t mode = uint8_t(Interrupt(0x10, 0x0F00).al() & 0x7F);
    int16_t effective = Kit.shown;
    while (ReadKeyCode() == 0) {
    }
    int16_t back = ShowDisplayPage(0);
    int16_t text = SwitchVideoMode(0);
    SayNumber(Literal("adapter"), adapter);
    SayNumber(Literal("query"), query);
    SayNumber(Literal("type"), type);
    SayNumber(Literal("shown"), effective);
    SayNumber(Literal("attach"), attached);
    SayNumber(Literal("select"), selected);
    SayNumber(Literal("switch"), switched);
    SayNumber(Literal("load"), loaded);
    SayNumber(Literal("apply"), applied);
    SayNumber(Literal("draw"), drawn);
    SayNumber(Literal("reads"), reads);
    SayNumber(Literal("page"), shown);
    SayHex(Literal("mode"), mode);
    SayNumber(Literal("page0"), back);
    SayNumber(Literal("text"), text);
    SayHex(Literal("textmode"), Interrupt(0x10, 0x0F00).al());
    SayLine();
    return 0;
}
