// The file picker: the current directory's files, sorted, in a framed
// pick list at the right of the screen.
#pragma once
#include <stdint.h>
#include "counted_string.h"
#include "pick_list.h"

// Lists "*.*" into listing (entries 0 .. listingEntries - 1, entry 0 a work
// entry) and lets the user choose. name gets the highlighted name without
// its padding, key the code of the key that closed the list (27 Esc). With
// no files the frame says "No files" and any key gives 27. Names beyond the
// listing's room are left out.
void FilePicker(ListEntry& name, int16_t& key, ListEntry* listing, uint16_t listingEntries);

// Number of files matching pattern (hidden, system, read-only and archive
// files; no directories, no volume label); 0 on any failure.
uint16_t CountFiles(TextView pattern);

// Fills listing[1] .. listing[count] in directory order with names padded
// to 12 characters; listing[0] holds the pattern, the others come 12 blanks
// long. Stops early when the search ends or meets a critical error.
void ReadFileNames(ListEntry* listing, uint16_t count);
