/*
 * Parses the module's embedded string tables into one map and serves texts from it by id. The
 * first lookup builds the map from every STRINGTABLE resource; later lookups only read it.
 * LoadStringA sits on top of FindString and copies the text into a caller's buffer, cut at a whole
 * character.
 */
#include "core/StringTable.h"

#include "core/Resource.h"
#include "core/Utf8.h"

#include <cstring>

namespace netglass {
namespace {

bool ParseLine(std::string_view line, std::map<UINT, std::string>& out)
{
    const auto tab = line.find('\t');
    if (tab == std::string_view::npos || tab == 0)
        return false;
    unsigned long long id = 0;
    for (std::size_t i = 0; i < tab; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return false;
        id = id * 10 + static_cast<unsigned>(line[i] - '0');
        // Testing after each digit keeps id within 32 bits before the next multiplication, so the
        // 64-bit value cannot wrap. 4294967296 is refused at its tenth digit.
        if (id > 0xFFFFFFFFull)
            return false;
    }
    std::string text;
    for (std::size_t i = tab + 1; i < line.size(); ++i) {
        if (line[i] != '\\') {
            text += line[i];
            continue;
        }
        // Steps onto the escaped character; a backslash that ends the line has none and spoils the
        // whole line.
        if (++i >= line.size())
            return false;
        switch (line[i]) {
        case 'n': text += '\n'; break;
        case 't': text += '\t'; break;
        case 'r': text += '\r'; break;
        case '\\': text += '\\'; break;
        default: return false;
        }
    }
    // Stored only once the whole line has parsed, so a malformed line leaves any earlier entry for
    // its id untouched.
    out[static_cast<UINT>(id)] = std::move(text);
    return true;
}

const std::map<UINT, std::string>& Table()
{
    // Built on first use, after every table of the module has been registered.
    static const std::map<UINT, std::string> table = [] {
        std::map<UINT, std::string> t;
        ForEachResource("STRINGTABLE", [&](const ResourceEntry& e) {
            // The result is ignored: a bad line costs only its own entry. Since all tables fill
            // the same map, a later table overrides an earlier one.
            ParseStringTable(std::string_view(reinterpret_cast<const char*>(e.data), e.size), t);
        });
        return t;
    }();
    return table;
}

}  // namespace

bool ParseStringTable(std::string_view text, std::map<UINT, std::string>& out)
{
    bool ok = true;
    std::size_t at = 0;
    while (at < text.size()) {
        auto end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        // For a last line without a line feed this lands one past the size, which ends the loop.
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        if (!ParseLine(line, out))
            ok = false;
    }
    return ok;
}

std::optional<std::string_view> FindString(UINT id)
{
    const auto& table = Table();
    const auto it = table.find(id);
    if (it == table.end())
        return std::nullopt;
    // The view stays valid until the map is destroyed at exit, because the map never changes once
    // built.
    return std::string_view(it->second);
}

}  // namespace netglass

int LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax)
{
    if (lpBuffer == nullptr || cchBufferMax <= 0)
        return 0;
    lpBuffer[0] = '\0';
    if (hInstance == nullptr)
        return 0;
    const auto text = netglass::FindString(uID);
    if (!text)
        return 0;
    // One byte is held back for the zero. With a buffer of 4 and a text of characters 1, 2 and 3
    // bytes long, the first two fit in 3 bytes and the third is dropped whole.
    const std::size_t n = netglass::Utf8PrefixLength(*text, static_cast<std::size_t>(cchBufferMax - 1));
    std::memcpy(lpBuffer, text->data(), n);
    lpBuffer[n] = '\0';
    return static_cast<int>(n);
}
