// Files read as lines, through DOS handles. Nothing here reports an error:
// a failure shows as handle -1, an empty line or end of file, and no DOS
// critical-error prompt ever appears during an operation.
#pragma once
#include <stdint.h>
#include "counted_string.h"
#include "critical_error_guard.h"
#include "editable_text.h"

// Opens for reading; handle = -1 when the name is empty or longer than 64
// characters, or DOS refuses.
void OpenFile(TextView name, int16_t& handle);
// Opens for reading a path DOS gave, such as the program's own, which may
// be longer than OpenFile takes: text must be followed by its 0 byte.
// handle = -1 when it is empty or DOS refuses.
void OpenGivenPath(TextView zeroTerminated, int16_t& handle);
// From the start of the file; handle 0 is refused.
void SeekFile(int16_t handle, uint32_t position);
// The next line, read into buffer (at most its length in bytes) and
// returned as a view into it. A CR ends a line and the byte after it is
// skipped; a final 1Ah is dropped; end of file or a failure gives an empty
// line. Valid until the buffer changes.
TextView ReadLine(int16_t handle, EditableText buffer);
// -1 when no byte can be read at the position (which stays), else 0.
int16_t AtEndOfFile(int16_t handle);
// The position, or -1 when DOS refuses.
int32_t GetFilePos(int16_t handle);
// Handles 0 to 4 are refused; the caller's variable keeps its value.
void CloseFile(int16_t handle);
