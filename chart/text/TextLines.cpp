/*
 * Walks a view along the text and stores the piece before each line feed, then whatever remains,
 * even when that is empty.
 */
#include "chart/text/TextLines.h"

#include <string_view>

std::vector<CString> SplitTextLines(LPCSTR text)
{
    std::vector<CString> lines;
    if (text == nullptr)
        return lines;
    std::string_view rest(text);
    for (;;) {
        const std::size_t end = rest.find('\n');
        lines.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return lines;
}
