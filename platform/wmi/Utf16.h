#pragma once
// Conversions between the UTF-16 text of COM calls and the system's multibyte text (UTF-8).
// Broken input never fails: an unpaired surrogate or an invalid UTF-8 byte becomes U+FFFD.
#include <string>
#include <string_view>

namespace netglass {

std::string Utf16ToUtf8(std::u16string_view text);
// Utf16ToUtf8 appended to out, without a string of its own.
void AppendAsUtf8(std::string& out, std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);

}  // namespace netglass
