#pragma once
// Reading a file that the system was given by name (a chart's fill picture or polygon file, the
// about box's splash). Only a regular file is read, and opening it never waits: a FIFO's open
// waits for a writer and a device may never end, so either would hold the caller for good. The
// kind and size are taken from the descriptor once it is held, so the file cannot be swapped
// between the check and the read.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace netglass {

// An open regular file, read by offset; closed by its owner.
class RegularFile {
public:
    // The file at path opened for reading, or nothing when there is none, it cannot be opened,
    // or it is not a regular file (a FIFO, a device, a socket, a folder).
    [[nodiscard]] static std::optional<RegularFile> Open(const char* path);

    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    // The size the file had when it was opened.
    std::uint64_t Size() const { return m_size; }
    // Reads into out from offset: the count of bytes read, fewer than asked only at the file's
    // end, or nothing when the read fails.
    [[nodiscard]] std::optional<std::size_t> ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const;

private:
    RegularFile(int fd, std::uint64_t size) : m_fd(fd), m_size(size) {}

    int m_fd;
    std::uint64_t m_size;
};

// Why a whole-file read gave nothing.
enum class FileReadFailure { NotARegularFile, TooLarge, ReadFailed };

// The whole content of the regular file at path when it holds at most `most` bytes; otherwise
// nothing, with the reason in *failure when given.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> ReadRegularFile(const char* path, std::uint64_t most,
                                                                       FileReadFailure* failure = nullptr);

}  // namespace netglass
