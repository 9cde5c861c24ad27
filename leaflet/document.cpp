#include "document.h"

#include "adapter.h"
#include "delay_trim.h"
#include "line_file.h"
#include "program.h"
#include "reader_state.h"
#include "text_to_number.h"

namespace {
constexpr TextView kExecutableName = Literal(" LEAFLET.EXE");
}

void ChooseColourScheme() { Colours = ColourSchemeFor(uint16_t(DetectAdapter())); }

void ReadHelpOffset() {
    TextView tail = CommandTail();
    uint16_t at = 0;
    while (at < tail.length && (tail[at] == ' ' || tail[at] == '\t')) ++at;
    HelpOffset = TextToNumber(TextView{tail.text + at, uint16_t(tail.length - at)});
}

void OpenDocument() {
    // DOS 3 and later tell where the program was loaded from: that finds
    // the file when it was started through PATH or renamed. The fixed name
    // in the current directory is the way of DOS 2.
    DocumentHandle = -1;
    TextView ownPath = OwnPath();
    if (ownPath.length != 0) OpenGivenPath(ownPath, DocumentHandle);
    if (DocumentHandle == -1) OpenFile(TrimBlanks(kExecutableName), DocumentHandle);
    SeekFile(DocumentHandle, TextStart());
}
