#pragma once
// Reading a file that the system was given by name (a chart's fill picture or polygon file, the
// about box's splash). Only a regular file is read, and opening it never waits: a FIFO's open
// waits for a writer and a device may never end, so either would hold the caller for good. The
// kind and size are taken from the descriptor once it is held, so the file cannot be swapped
// between the check and the read.
#include "core/FileDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace netglass {

// Why a file given by name was not read: nothing is there by that name (or no name was given),
// what is there is not a regular file that this process may read, it is larger than the reader
// takes, or reading it failed.
enum class FileReadFailure { NotFound, NotARegularFile, TooLarge, ReadFailed };

// What the failure means, for a message.
const char* FileReadFailureText(FileReadFailure failure);

// An open regular file, read by offset; closed by its owner.
class RegularFile {
public:
    // The file at path opened for reading, or nothing when there is none (NotFound in *failure
    // when given), or it cannot be opened or is not a regular file, such as a FIFO, a device, a
    // socket or a folder (NotARegularFile).
    [[nodiscard]] static std::optional<RegularFile> Open(const char* path, FileReadFailure* failure = nullptr);

    // The size the file had when it was opened.
    std::uint64_t Size() const { return m_size; }
    // Reads into out from offset: the count of bytes read, fewer than asked only at the file's
    // end, or nothing when the read fails.
    [[nodiscard]] std::optional<std::size_t> ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const;

private:
    RegularFile(FileDescriptor fd, std::uint64_t size) : m_fd(std::move(fd)), m_size(size) {}

    FileDescriptor m_fd;
    std::uint64_t m_size;
};

// The whole content of the regular file at path when it holds at most `most` bytes; otherwise
// nothing, with the reason in *failure when given.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> ReadRegularFile(const char* path, std::uint64_t most,
                                                                       FileReadFailure* failure = nullptr);

}  // namespace netglass
