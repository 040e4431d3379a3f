#pragma once
// Splitting of an uninstall command into its program and its arguments.
#include "setup/reg/tstring.h"

namespace setupaid {

// The program is the first blank-separated word, or, when the command starts with a double
// quote, the text up to the closing quote, without the quotes (a path with blanks). The
// arguments are the remaining words joined by one blank. An empty command gives both empty.
void splitCommandLine(const tstring& command, tstring& program, tstring& arguments);

}  // namespace setupaid
