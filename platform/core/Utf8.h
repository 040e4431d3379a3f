#pragma once
// The one helper that steps over characters in text. Text is UTF-8; where the old code
// stepped over double-byte characters, callers step over whole UTF-8 sequences here.
#include <cstddef>
#include <string_view>

namespace netglass {

// Byte length of the character that starts at text[pos]: 1 to 4 for a well-formed UTF-8
// sequence, 1 for a lone, invalid or truncated byte; 0 when pos is at or past the end.
std::size_t Utf8CharLength(std::string_view text, std::size_t pos);

// The position after the character at p, never beyond end; end when p is at or past it.
const char* Utf8Next(const char* p, const char* end);

// True when the whole text is well-formed UTF-8 (an empty text is).
bool Utf8Valid(std::string_view text);

// The longest prefix of text of at most maxBytes bytes that does not cut a character,
// for copies into fixed buffers.
std::size_t Utf8PrefixLength(std::string_view text, std::size_t maxBytes);

}  // namespace netglass
