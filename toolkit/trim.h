// Blanks (space and NUL) stripped from the ends of a text. The results are
// views into the argument; nothing is copied.
#pragma once
#include "counted_string.h"

TextView TrimBlanks(TextView text);
TextView TrimTrailing(TextView text);
