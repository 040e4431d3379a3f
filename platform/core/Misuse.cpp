/*
 * Prints the given reason to standard error, then aborts the process.
 */
#include "core/Misuse.h"

#include <cstdio>
#include <cstdlib>

namespace netglass {

void ContainerMisuse(const char* what)
{
    std::fprintf(stderr, "container misuse: %s\n", what);
    std::abort();
}

}  // namespace netglass
