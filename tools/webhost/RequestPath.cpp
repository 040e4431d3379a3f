/*
 * Takes a request target apart: OriginForm strips a scheme and host, DecodeRequestPath yields the
 * decoded path, and RequestQuery the raw query.
 */
#include "RequestPath.h"

#include "core/HexDigit.h"

#include <strings.h>

namespace netglass::webhost {

std::string OriginForm(std::string_view target)
{
    for (const std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (target.size() < scheme.size() || strncasecmp(target.data(), scheme.data(), scheme.size()) != 0)
            continue;
        const std::size_t authorityEnd = target.find_first_of("/?", scheme.size());
        if (authorityEnd == std::string_view::npos)
            return "/";
        const std::string_view rest = target.substr(authorityEnd);
        return rest.front() == '/' ? std::string(rest) : "/" + std::string(rest);
    }
    return std::string(target);
}

std::optional<std::string> DecodeRequestPath(std::string_view target)
{
    // Cut at the '?' before decoding, so an escaped %3F stays part of the path.
    const std::string_view path = target.substr(0, target.find('?'));
    std::string decoded;
    decoded.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        char c = path[i];
        // A malformed or cut-off escape keeps its '%' as it stands. Decoding is a single pass:
        // "%2541" becomes "%41", not "A".
        if (c == '%' && i + 2 < path.size() && HexDigitValue(path[i + 1]) >= 0 && HexDigitValue(path[i + 2]) >= 0) {
            c = static_cast<char>(HexDigitValue(path[i + 1]) * 16 + HexDigitValue(path[i + 2]));
            i += 2;
        }
        const auto u = static_cast<unsigned char>(c);
        // Tested after decoding, so "%00" is turned down like a raw control byte.
        if (u < 0x20 || u == 0x7F)
            return std::nullopt;
        decoded.push_back(c);
    }
    return decoded;
}

// The result points into `target`, which must outlive it.
std::string_view RequestQuery(std::string_view target)
{
    const std::size_t question = target.find('?');
    return question == std::string_view::npos ? std::string_view() : target.substr(question + 1);
}

}  // namespace netglass::webhost
