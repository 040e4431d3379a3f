#pragma once
// Output buffers of the setup actions: the caller passes no size, and every caller's buffer
// holds 1,024 bytes, so a text is copied with its NUL and never past that.
#include <cstddef>
#include <cstring>
#include <string_view>

namespace setupaid {

inline constexpr std::size_t kOutputBufferSize = 1024;

// Copies at most 1,023 bytes of `text` and a NUL into `out`; nothing when `out` is null.
inline void CopyToOutput(std::string_view text, char* out)
{
    if (out == nullptr)
        return;
    const std::size_t length = text.size() < kOutputBufferSize ? text.size() : kOutputBufferSize - 1;
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

}  // namespace setupaid
