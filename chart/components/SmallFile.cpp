/*
 * Measures a regular file first and refuses one over the caller's bound before allocating a
 * buffer, then reads it in one call; every failure returns an empty optional.
 */
#include "chart/components/SmallFile.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

std::optional<std::string> ReadSmallFile(const char* path, std::uintmax_t most, bool* tooLarge)
{
    if (tooLarge != nullptr)
        *tooLarge = false;
    if (path == nullptr)
        return std::nullopt;
    std::error_code ec;
    const std::filesystem::path p(path);
    if (!std::filesystem::is_regular_file(p, ec) || ec)
        return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(p, ec);
    if (ec)
        return std::nullopt;
    // A size equal to most still passes, and no other failure sets the flag.
    if (size > most) {
        if (tooLarge != nullptr)
            *tooLarge = true;
        return std::nullopt;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), &std::fclose);
    if (!file)
        return std::nullopt;
    std::string text(static_cast<std::size_t>(size), '\0');
    // An empty file asks for 0 bytes and gets 0, so it yields an empty string, not a failure.
    if (std::fread(text.data(), 1, text.size(), file.get()) != text.size())
        return std::nullopt;  // shorter than the file claimed
    return text;
}
