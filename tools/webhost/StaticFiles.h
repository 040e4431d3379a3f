#pragma once
// The static folder: which file a request path names in it, and the type it is sent as.
#include "core/FileDescriptor.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace netglass::webhost {

struct StaticFile {
    FileDescriptor fd;
    std::uint64_t size = 0;
    const char* contentType = nullptr;
};

// The content type a file is sent with, by its suffix (compared without case);
// "application/octet-stream" for any suffix not in the host's table.
const char* ContentTypeOf(std::string_view path);

// How a path below the folder is resolved: by the kernel in one call (openat2, refusing links
// and escapes itself), falling back to the walk where the kernel lacks it; or by the walk, one
// part at a time, each opened without following a link.
enum class Resolve { Kernel, Walk };

// Opens the plain file that the decoded request path `path` names inside `dir` ("/" and any
// path ending in "/" name that folder's index.html). No link is followed at any part of the
// path below `dir`, so a link in the folder can never reach outside it. nullopt (answered
// 404) for a path that does not start with "/", a part that starts with "." (no climbing
// out, nothing hidden), a link at any part, and anything that is missing or not a plain file.
std::optional<StaticFile> OpenStaticFile(const std::string& dir, std::string_view path,
                                         Resolve resolve = Resolve::Kernel);

}  // namespace netglass::webhost
