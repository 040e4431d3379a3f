#pragma once
// The two text lines of the error image: the heading "エラーです。 Graphlet.dll" and the
// message of the error code, in the bold Japanese gothic face, near-black.
#include "core/WinTypes.h"

class CDC;

// Draws both lines into dc at (3, 25) and (3, 55); the device's font and text colour are
// given back afterwards. FALSE when the font cannot be made (nothing is drawn then).
BOOL DrawErrorText(CDC* dc, int code);
