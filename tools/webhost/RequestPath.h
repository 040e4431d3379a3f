#pragma once
// The two halves of a request target as the client sent it ("/echo.dll?Echo&text=a%20b").
#include <optional>
#include <string>
#include <string_view>

namespace netglass::webhost {

// A target in the origin form that servers read: an absolute target ("http://host/a?b", the
// scheme http or https in any case) loses its scheme and authority ("/a?b"; "/" when it names
// no path); any other target is returned as it is.
std::string OriginForm(std::string_view target);

// The path with its %XX escapes decoded ("/a%20b?x" -> "/a b"); an escape that is not two
// hexadecimal digits stays as it is. nullopt when the decoded path holds a control character
// (a NUL among them): no file or extension name has one, and a NUL would cut the path short
// wherever it is read as a C string.
std::optional<std::string> DecodeRequestPath(std::string_view target);

// Everything after the first '?', undecoded; empty without one.
std::string_view RequestQuery(std::string_view target);

}  // namespace netglass::webhost
