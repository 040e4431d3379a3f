#pragma once
// Reading a whole file that the chart names (a polygon file, a template file) with a bound on
// its size, so that a name from outside can never make the chart read without limit.
#include <cstdint>
#include <optional>
#include <string>

// The whole content of the regular file at path, or nothing when it is not a regular file,
// cannot be read whole, or is larger than most bytes (then *tooLarge, when given, is true).
[[nodiscard]] std::optional<std::string> ReadSmallFile(const char* path, std::uintmax_t most, bool* tooLarge = nullptr);
