#pragma once
// Writing an export where a shell user expects it: a file whole or not at all, a descriptor as
// the shell opened it.
#include <span>
#include <string>
#include <string_view>

namespace regtool {

// What became of a write.
struct Written {
    std::string failure;   // empty on success, else what went wrong
    bool inPlace = false;  // written into what was there, not as a new file renamed over it
};

// Puts `contents` at `path`, never into, over or as one of the files in `keep`, whatever path
// leads to them: one that is there is told by its device and inode, and one that is not there
// yet by its name in its folder, the folder told by its device and inode:
// - A path that leads, through any links, into this process's descriptor folder (/dev/stdout,
//   /dev/fd/N, /proc/self/fd/N) is written through that descriptor as the shell opened it, so
//   that `>>` appends. One into another process's descriptor folder, and a path to anything but
//   a regular file (a device, a pipe), is opened and written in place.
// - A regular file is replaced: the contents go to a new file beside it, which is flushed to the
//   disk and only then renamed over it, so that a failure at any point (a full disk, a
//   file-size limit, an I/O error) leaves the file that was there as it was and no new file
//   behind. A symbolic link is followed to the file it names, which is made when it is not
//   there; a loop of links is a failure. A file the user may not write is refused, as a
//   shell's `>` refuses it. The new file is made readable by its owner only, and once written
//   it is given the permissions of the one it replaces, or those a shell's `>` gives a file
//   it makes (all may read and write, less the user's mask). The new file is named ".NAME.PID-START-N.tmp" beside NAME:
//   the id of the process that makes it and the time that process started (which tells it from a later process given
//   the same id). Such files beside the same target whose process is gone, left by a process
//   that was killed, are removed first.
[[nodiscard]] Written ReplaceFile(const std::string& path, std::string_view contents,
                                  std::span<const std::string> keep);

}  // namespace regtool
