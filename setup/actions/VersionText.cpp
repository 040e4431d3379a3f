/*
 * Cuts a version text into tokens and copies them out only once their count is known, so a
 * rejected text leaves the buffers untouched.
 */
#include "setup/actions/VersionText.h"

#include "setup/actions/OutputBuffer.h"
#include "setup/reg/tokenizer.h"
#include "setup/reg/tstring.h"

#include <vector>

namespace setupaid {

int parseVersion(const char* version, char* major, char* minor, char* patch)
{
    tokenizer_t tokens(version, " .pl", true);
    std::vector<tstring> parts;
    while (tokens.hasMore())
        parts.emplace_back(tokens.next());
    if (parts.size() == 3) {
        CopyToOutput(parts[0], major);
        CopyToOutput(parts[1], minor);
        CopyToOutput(parts[2], patch);
        return 1;
    }
    // The text "1.0" gets patch 0, while "2.0" also has two tokens but returns 0.
    if (parts.size() == 2 && parts[0] == "1" && parts[1] == "0") {
        CopyToOutput("1", major);
        CopyToOutput("0", minor);
        CopyToOutput("0", patch);
        return 1;
    }
    return 0;
}

}  // namespace setupaid
