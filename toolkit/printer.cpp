#include "printer.h"
#include "hardware.h"
#include "interrupt_call.h"
#include "printer_status.h"

namespace {
constexpr uint8_t kPrinterInterrupt = 0x17;
constexpr uint16_t kPrinterDevice = 4;  // DOS's PRN handle, always open
constexpr char kLineEnd[] = {0x0D, 0x0A};

// Prints one character through the BIOS; whether the printer says ready.
bool SendReady(uint16_t index, uint8_t character) {
    // AH = 0: print character
    return PrinterStatusReady(Interrupt(kPrinterInterrupt, character, 0, 0, index).ah());
}

void WritePrinter(const char* text, uint16_t length) {
    Interrupt(0x21, 0x4000, kPrinterDevice, length, NearOffset(text));
}
}  // namespace

int16_t TestPrinter(int16_t printer) {
    // A space and a backspace cancel out on paper.
    uint16_t index = uint16_t(printer - 1);
    if (!SendReady(index, ' ')) return 0;
    if (!SendReady(index, 0x08)) return 0;
    return -1;
}

void PrintLine(TextView text) {
    if (text.length) WritePrinter(text.text, text.length);
    WritePrinter(kLineEnd, sizeof kLineEnd);
}
