// Small POSIX file helpers shared by the table file and the copy: a handle that is closed in
// every case, and whole-buffer reads and writes that report the system error.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>

#include "model/message_text.h"

namespace vovazed::io {

// Owns one file descriptor; the destructor closes it, Close() closes it and reports failure.
class FileHandle {
  public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle();
    FileHandle(FileHandle&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // 0, or the errno of close(); the descriptor is released either way.
    int Close();

  private:
    int fd_ = -1;
};

// Writes all bytes at `offset`, or at the current position when offset is negative. Returns 0
// or the errno; a write that makes no progress is reported as ENOSPC.
int WriteAll(int fd, const void* data, std::size_t size, off_t offset = -1);

// Reads up to `size` bytes at `offset`, retrying short reads; `got` is the count read (less
// than size only at the end of the file). Returns 0 or the errno.
int ReadAt(int fd, void* data, std::size_t size, off_t offset, std::size_t& got);

// Marks a path that names a symbolic link or something other than a regular file.
inline constexpr int kNotRegularFile = kErrorNotRegularFile;

// Opens a regular file (flags as for open(); with O_NOFOLLOW a symbolic link is refused)
// without blocking on a pipe or device. Returns the descriptor, or -1 with `error` set to the
// errno or to kNotRegularFile (the descriptor is closed then).
int OpenRegularFile(const std::filesystem::path& path, int flags, int& error);

// Whether two paths name the same file: the same device and inode when both exist (any
// spelling, symbolic and hard links alike), else the same place once made absolute with links
// and "." resolved (a file not yet written).
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace vovazed::io
