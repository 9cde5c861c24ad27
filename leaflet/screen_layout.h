// The top bar, the page with its markers and cursor, and the help screen.
#pragma once

// Clears the screen and draws row 1.
void DrawTopBar();
// The page number field, the 24 lines, the marker cells and the cursor.
void DrawPage();
// Shows the help until a key or the left button; then the page as before.
void ShowHelpScreen();
