#pragma once
// Parsing of a package's Version text ("1.2 pl3": major, minor and patch level).
namespace setupaid {

// Splits `version` at blanks, points and the letters p and l. Three tokens give major, minor
// and patch; the two tokens "1" and "0" give 1, 0, 0. Returns 1 then, after writing the three
// buffers; any other text returns 0 and writes nothing.
int parseVersion(const char* version, char* major, char* minor, char* patch);

}  // namespace setupaid
