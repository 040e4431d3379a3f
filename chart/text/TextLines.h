#pragma once
// The lines of a text component's text: the text split at every line feed, so that a text of
// n line feeds has n + 1 lines (a final line feed leaves an empty last line).
#include <vector>

#include "core/CString.h"

// The lines of text; one empty line for an empty text, none for null.
std::vector<CString> SplitTextLines(LPCSTR text);
