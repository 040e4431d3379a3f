#pragma once
// Writing a file whole or not at all.
#include <string>
#include <string_view>

namespace regtool {

// Replaces the file at `path` with `contents`: they go to a new file beside it, which is flushed
// to the disk and only then renamed over it, so that a failure at any point (a full disk, a
// file-size limit, an I/O error) leaves the file that was there as it was and no new file
// behind. A symbolic link is followed to the file it names; the new file keeps the permissions
// of the one it replaces, and a file made new gets those that the user's mask allows. A path
// that names something other than a file (a device, a pipe) is written in place. An empty text
// on success, else what went wrong.
[[nodiscard]] std::string ReplaceFile(const std::string& path, std::string_view contents);

}  // namespace regtool
