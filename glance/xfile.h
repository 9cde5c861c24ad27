// The file picker: the current directory's files, sorted, in a framed
// pick list at the right of the screen.
#pragma once
#include <stdint.h>
#include "counted_string.h"
#include "pick_list.h"

// Lists "*.*" into listing (entries 1 .. listingEntries - 1; entry 0 is
// left alone) and lets the user choose. name gets the highlighted name without
// its padding, key the code of the key that closed the list (27 Esc). With
// no files the frame says "No files" and any key gives 27. Names beyond the
// listing's room are left out.
void FilePicker(ListEntry& name, int16_t& key, ListEntry* listing, uint16_t listingEntries);

// With take 0: the number of files matching *.* (hidden, system,
// read-only and archive files; no directories, no volume label), 0 on any
// failure. Otherwise fills listing[1] .. listing[take], each 12 blanks long
// before, in directory order with names padded to 12 characters; stops
// early when the search ends or meets a critical error.
uint16_t WalkFiles(ListEntry* listing, uint16_t take);
