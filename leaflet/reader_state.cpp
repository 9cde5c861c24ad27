#include "reader_state.h"

// In the data of the file, not in bss: the bind tool writes into it.
BoundDocument DocumentPlace = {
    {kBoundSignature[0], kBoundSignature[1], kBoundSignature[2], kBoundSignature[3],
     kBoundSignature[4], kBoundSignature[5], kBoundSignature[6], kBoundSignature[7]},
    kUnboundTextStart,
    {' ', ' ', ' ', '0'},
};

ColourScheme Colours;
int32_t HelpOffset;
int16_t DocumentHandle = -1;

int32_t PageTable[kMaxPages + 1];
uint16_t CurrentPage;
uint16_t LastPageRead;
char PageLines[kPageLineCount + 1][kLineColumns];
CountedString<128> ReadBuffer;
uint16_t ShiftColumn;

Mark StartMark;
Mark EndMark;
uint16_t CursorRow;
uint16_t CursorColumn;
uint32_t DelayCalibration;
