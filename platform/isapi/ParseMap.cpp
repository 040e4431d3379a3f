/*
 * Turns a request text into a command entry with converted arguments, or into a status to answer.
 * ParseRequest cuts the text into elements, settles the command, looks up its entry through the
 * map and its base maps, assigns the elements to parameters by position or by name, and converts
 * the values by their type codes. Elements stay URL-encoded until they have been split, so an
 * encoded delimiter or '=' is plain data. No handler runs here; the caller does that with the
 * result.
 */
#include "isapi/ParseMap.h"

#include "core/HexDigit.h"

#include <climits>
#include <optional>
#include <strings.h>

namespace netglass::isapi {
namespace {

constexpr std::string_view kCommandParameter = "MfcISAPICommand";

// The views need not end in NUL, so the length check comes first and bounds the comparison.
bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// '+' becomes a blank, %XX that byte. A '%' without two hexadecimal digits, or one that makes
// a NUL byte (which would cut the text short for the handler), is badly formed.
std::optional<std::string> UrlDecode(std::string_view in)
{
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            if (in.size() - i < 3)
                return std::nullopt;
            const int hi = HexDigitValue(in[i + 1]);
            const int lo = HexDigitValue(in[i + 2]);
            if (hi < 0 || lo < 0 || (hi == 0 && lo == 0))
                return std::nullopt;
            // For "%41" this is 4 * 16 + 1 = 65, the letter A.
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// The runtime library's decimal conversion (optional leading blanks, a sign, digits), with
// the result held within int instead of overflowing, reduced to its low 16 bits. Text that
// holds no number, or anything after it, is badly formed.
std::optional<int> ShortValue(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        // Once the value is past the int range, further digits are still checked but no longer
        // added, so a long run of digits cannot overflow long long.
        if (value <= static_cast<long long>(INT_MAX) + 1)
            value = value * 10 + (text[i] - '0');
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    if (value < INT_MIN)
        value = INT_MIN;
    // 70000 becomes 4464 and -1 becomes 65535; a value held at INT_MAX also gives 65535, one held
    // at INT_MIN gives 0.
    return static_cast<int>(static_cast<unsigned short>(static_cast<int>(value)));
}

struct Parameter {
    std::string name;
    // No value means that the parameter is required; "size=" in the list gives an empty text as
    // the default instead.
    std::optional<std::string> defaultValue;
};

// "name name2=3 name3='a b'": names, each with an optional default; a quoted default may hold
// blanks. Returns nothing for a malformed list.
std::optional<std::vector<Parameter>> ParseParameterList(std::string_view list)
{
    std::vector<Parameter> params;
    std::size_t i = 0;
    while (true) {
        while (i < list.size() && list[i] == ' ')
            ++i;
        if (i == list.size())
            break;
        const std::size_t nameStart = i;
        while (i < list.size() && list[i] != ' ' && list[i] != '=')
            ++i;
        Parameter p;
        p.name = std::string(list.substr(nameStart, i - nameStart));
        if (p.name.empty())
            return std::nullopt;
        if (i < list.size() && list[i] == '=') {
            ++i;
            if (i < list.size() && list[i] == '\'') {
                const std::size_t close = list.find('\'', i + 1);
                if (close == std::string_view::npos)
                    return std::nullopt;
                p.defaultValue = std::string(list.substr(i + 1, close - i - 1));
                i = close + 1;
            } else {
                const std::size_t start = i;
                while (i < list.size() && list[i] != ' ')
                    ++i;
                p.defaultValue = std::string(list.substr(start, i - start));
            }
        }
        params.push_back(std::move(p));
    }
    return params;
}

// Goes from the class's own map to its bases, so a derived entry hides a base entry of the same
// name. For Default the name is ignored and the nearest such entry wins.
const CHttpServerParseMapEntry* FindEntry(const CHttpServerParseMap* pMap, ParseEntryKind kind, std::string_view name)
{
    for (; pMap != nullptr; pMap = pMap->pBaseMap) {
        for (const CHttpServerParseMapEntry* e = pMap->pEntries; e != nullptr && e->kind != ParseEntryKind::End; ++e) {
            if (e->kind == kind && (kind == ParseEntryKind::Default || EqualNoCase(e->pszName, name)))
                return e;
        }
    }
    return nullptr;
}

ParsedRequest Status(int status)
{
    ParsedRequest r;
    r.status = status;
    return r;
}

}  // namespace

ParsedRequest ParseRequest(const CHttpServerParseMap* pMap, std::string_view text, char delimiter)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);

    std::vector<std::string_view> elements;
    while (!text.empty()) {
        const std::size_t cut = text.find(delimiter);
        const std::string_view element = text.substr(0, cut);
        // Empty elements are dropped and take no position: with '&' as delimiter, "a&&b" has two
        // elements.
        if (!element.empty())
            elements.push_back(element);
        if (cut == std::string_view::npos)
            break;
        text.remove_prefix(cut + 1);
    }

    // The command: the first element when it is not a name=value pair, else the value of the
    // command parameter, else the default command.
    std::optional<std::string> command;
    // With '&' as delimiter, "Chart&5" names Chart here, while "size=5" goes on to the search
    // below. A value without a name therefore cannot come first when the default command is meant.
    if (!elements.empty() && elements.front().find('=') == std::string_view::npos) {
        command = UrlDecode(elements.front());
        if (!command)
            return Status(400);
        elements.erase(elements.begin());
    } else {
        for (auto it = elements.begin(); it != elements.end(); ++it) {
            const std::size_t eq = it->find('=');
            const auto name = UrlDecode(it->substr(0, eq));
            if (name && EqualNoCase(*name, kCommandParameter)) {
                command = UrlDecode(it->substr(eq + 1));
                if (!command)
                    return Status(400);
                // Removed so that it is not matched against the parameters. The erase invalidates
                // the iterator, hence the break.
                elements.erase(it);
                break;
            }
        }
    }
    if (!command) {
        const CHttpServerParseMapEntry* def = FindEntry(pMap, ParseEntryKind::Default, {});
        if (def == nullptr)
            return Status(501);
        // The default entry carries just a name. The handler and types come from the Command entry
        // looked up next, which may sit in a more derived map.
        command = def->pszName;
    }

    const CHttpServerParseMapEntry* entry = FindEntry(pMap, ParseEntryKind::Command, *command);
    if (entry == nullptr)
        return Status(501);

    const std::string_view types = entry->pszTypes;
    std::vector<Parameter> params;
    // Looking one entry ahead is possible since the list ends with an End entry. It ties a
    // parameter list to the command directly before it.
    if (entry[1].kind == ParseEntryKind::Params) {
        auto list = ParseParameterList(entry[1].pszName);
        if (!list || list->size() != types.size())
            return Status(500);
        params = std::move(*list);
    } else {
        params.resize(types.size());  // positional only, all required
    }

    std::vector<std::optional<std::string>> given(params.size());
    std::size_t nextPosition = 0;
    for (const std::string_view element : elements) {
        const std::size_t eq = element.find('=');
        std::size_t index;
        if (eq == std::string_view::npos) {
            // Only unnamed elements advance the position. For the list "name size=3", "size=5&abc"
            // after the command sets both, but "name=a&b" fails because b also lands on name.
            index = nextPosition++;
            if (index >= params.size())
                return Status(400);  // more values than parameters
        } else {
            const auto name = UrlDecode(element.substr(0, eq));
            if (!name || name->empty())
                return Status(400);
            index = params.size();
            for (std::size_t k = 0; k < params.size(); ++k) {
                // Without a parameter list the names are empty, so a name=value element then ends
                // in 400.
                if (!params[k].name.empty() && EqualNoCase(params[k].name, *name)) {
                    index = k;
                    break;
                }
            }
            if (index == params.size())
                return Status(400);  // no such parameter
        }
        if (given[index])
            return Status(400);  // given twice
        given[index] = std::string(eq == std::string_view::npos ? element : element.substr(eq + 1));
    }

    ParsedRequest result;
    result.pCommand = entry;
    result.args.resize(params.size());
    for (std::size_t k = 0; k < params.size(); ++k) {
        std::string value;
        // An element such as "size=" counts as given: its empty text is used rather than the
        // default, and is refused where a number is expected.
        if (given[k]) {
            auto decoded = UrlDecode(*given[k]);
            if (!decoded)
                return Status(400);
            value = std::move(*decoded);
        } else if (params[k].defaultValue) {
            // Defaults are used as written in the map, without URL decoding.
            value = *params[k].defaultValue;
        } else {
            return Status(400);  // a required parameter is missing
        }
        if (types[k] == ITS_I2[0]) {
            const auto number = ShortValue(value);
            // A bad number in the request is answered with 400, a bad default in the map with 500.
            if (!number)
                return Status(given[k] ? 400 : 500);
            result.args[k].number = *number;
        } else {
            result.args[k].text = std::move(value);
        }
    }
    return result;
}

}  // namespace netglass::isapi
