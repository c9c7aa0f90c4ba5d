/*
 * Wraps POSIX descriptors and moves whole buffers through them, handing errno values back to the
 * caller. OpenRegularFile returns a bare descriptor that the caller must close, for instance by
 * giving it to a FileHandle. The destructor drops the result of Close(), so code that must know
 * whether closing failed calls Close() itself first.
 */
#include "series/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace vovazed::io {

FileHandle::~FileHandle() {
    Close();
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    // Without this test a self-move would close the very descriptor it is meant to keep.
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

int FileHandle::Close() {
    if (fd_ < 0) return 0;
    // Linux releases the descriptor even when close() fails, so it is never retried.
    const int result = ::close(std::exchange(fd_, -1));
    return result == 0 ? 0 : errno;
}

int WriteAll(int fd, const void* data, std::size_t size, off_t offset) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = offset < 0 ? ::write(fd, p, size) : ::pwrite(fd, p, size, offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // Nothing was written though bytes remain; looping on could spin forever.
        if (n == 0) return ENOSPC;
        p += n;
        size -= static_cast<std::size_t>(n);
        // A negative offset stays as it is, so later rounds keep using write() and the file
        // position.
        if (offset >= 0) offset += n;
    }
    return 0;
}

int ReadAt(int fd, void* data, std::size_t size, off_t offset, std::size_t& got) {
    char* p = static_cast<char*>(data);
    got = 0;
    while (got < size) {
        // Continues after a short read: with 100 of 300 bytes got, the next call asks for 200 at
        // offset + 100.
        const ssize_t n = ::pread(fd, p + got, size - got, offset + static_cast<off_t>(got));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return 0;
}

int OpenRegularFile(const std::filesystem::path& path, int flags, int& error) {
    // O_NONBLOCK: opening a pipe without a writer must not hang before the type is checked.
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        // A link refused by O_NOFOLLOW, a folder opened for writing, a pipe without a reader.
        const bool notRegular =
            (errno == ELOOP && (flags & O_NOFOLLOW)) || errno == EISDIR || errno == ENXIO;
        error = notRegular ? kNotRegularFile : errno;
        return -1;
    }
    struct stat st {};
    error = 0;
    // Checks the open descriptor, not the path, so the file examined is the one returned even if
    // the name is changed meanwhile.
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (!S_ISREG(st.st_mode))
        error = kNotRegularFile;
    if (error != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat sa {};
    struct stat sb {};
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    std::error_code ec1, ec2, ec3, ec4;
    // Made absolute first, as weakly_canonical can leave a relative path relative when its first
    // part does not exist.
    const auto absoluteA = std::filesystem::absolute(a, ec1);
    const auto absoluteB = std::filesystem::absolute(b, ec2);
    if (ec1 || ec2) return false;
    const auto pa = std::filesystem::weakly_canonical(absoluteA, ec3);
    const auto pb = std::filesystem::weakly_canonical(absoluteB, ec4);
    // Links could not be resolved, so the paths are compared by spelling alone.
    if (ec3 || ec4) return absoluteA.lexically_normal() == absoluteB.lexically_normal();
    return pa == pb;
}

}  // namespace vovazed::io
