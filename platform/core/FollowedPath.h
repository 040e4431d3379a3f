#pragma once
// Where a path leads once every symbolic link on the way is followed, the last one too, even
// when the file it ends at is not there yet: that is where a shell's `>` makes the file, and
// where SQLite keeps a database's journal, log and shared memory.
#include <string>

namespace netglass {

struct FollowedPath {
    std::string path;  // the real folder and the name in it; the path as given on failure
    int error = 0;     // 0, or the errno of the failure: ELOOP for a loop of links, or why a
                       // folder on the way cannot be found
};

[[nodiscard]] FollowedPath FollowLinks(const std::string& path);

}  // namespace netglass
