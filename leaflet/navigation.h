// Reading pages, the page table, paging, the go-to dialog and the sideways shift.
#pragma once

// 24 lines from the file position (in help-page mode from HelpOffset).
void ReadPage();
// Reads the current page again from its table entry.
void ReadCurrentPageAgain();

void GoHome();
void PageUp();
void GoEnd();
void PageDown();
void GoToPage();
void ShiftLeft();
void ShiftRight();
