// The document inside the reader's own file, the command line and the
// colour scheme.
#pragma once

void ChooseColourScheme();
void ReadHelpOffset();
// Opens the program's own file at the document; DocumentHandle = -1 when
// neither the path DOS gave nor the fixed name opens.
void OpenDocument();
