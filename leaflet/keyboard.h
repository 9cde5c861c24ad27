// Keys from DOS standard input without waiting, with Ctrl-C and
// Ctrl-Break turned into Esc so that DOS never ends the reader behind
// its back.
#pragma once
#include <stdint.h>

// While installed, Ctrl-Break and DOS's Ctrl-C exit only note the request,
// which the next TakeKey reports as Esc.
void InstallBreakGuard();
void RemoveBreakGuard();
// Around output through DOS's own critical-error handling, whose abort ends
// the program at once: Ctrl-Break goes to its old handler meanwhile (DOS
// passes it on as a Ctrl-C), so that no vector is left pointing into the
// freed program.
void ReleaseBreakKey();
void HoldBreakKey();

// True when a key was waiting: code is its character, or minus its scan
// code for an extended key (Ctrl-C and Ctrl-Break give Esc).
bool TakeKey(int16_t& code);
// Waits for one key, consumes it and returns its code as TakeKey gives
// it; the mouse does not end the wait.
int16_t WaitForKey();
