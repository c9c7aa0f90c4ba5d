#include "series/copy_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

#include "series/file_io.h"

namespace vovazed {

bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat sa {};
    struct stat sb {};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

namespace {

[[noreturn]] void Fail(const char* message) {
    throw InOutError(message);
}

// A new file beside the destination that is removed again unless it was renamed over it.
class TemporaryFile {
  public:
    explicit TemporaryFile(const std::filesystem::path& directory) {
        // A short name of its own: one derived from the destination's name could exceed the
        // name length limit although the destination's name does not.
        static unsigned counter = 0;
        for (int attempt = 0; attempt < 100 && !file_.IsOpen(); ++attempt) {
            path_ = directory / (".vovazed-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(counter++) + ".tmp");
            const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0)
                file_ = io::FileHandle(fd);
            else if (errno != EEXIST)
                break;
        }
        if (!file_.IsOpen()) path_.clear();
    }
    ~TemporaryFile() {
        file_.Close();
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool IsOpen() const { return file_.IsOpen(); }
    int Get() const { return file_.Get(); }
    // Flushes the data to the disk, closes the file and renames it over the target.
    bool Commit(const std::filesystem::path& target) {
        if (::fsync(file_.Get()) != 0 || file_.Close() != 0) return false;
        if (::rename(path_.c_str(), target.c_str()) != 0) return false;
        path_.clear();
        return true;
    }

  private:
    std::filesystem::path path_;
    io::FileHandle file_;
};

// Where the copy goes: through a symbolic link to the file it names, so the link is kept.
std::filesystem::path ResolveTarget(const std::filesystem::path& destination) {
    struct stat st {};
    if (::lstat(destination.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return destination;
    std::error_code ec;
    std::filesystem::path resolved = std::filesystem::canonical(destination, ec);
    if (ec) Fail(kTargetOpenError);  // a dangling or looping link
    return resolved;
}

}  // namespace

// Unlike an in-place copy, the destination is never opened for writing: the data goes to a
// temporary file beside it that replaces it only when complete. A path is never shortened; an
// over-long one fails like any other unusable destination. The copy refuses to replace the
// source itself, whatever the spelling of the two paths.
void CopyFileLz(const std::filesystem::path& source, const std::filesystem::path& destination) {
    int error = 0;
    io::FileHandle in(io::OpenRegularFile(source, O_RDONLY, error));
    if (!in.IsOpen()) Fail(kSourceOpenError);

    if (!destination.has_filename()) Fail(kTargetOpenError);
    const std::filesystem::path target = ResolveTarget(destination);
    struct stat st {};
    const bool exists = ::lstat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) Fail(kTargetOpenError);  // too long, no access, ...
    // A file that could not be opened for writing in place is not replaced either.
    if (exists &&
        (!S_ISREG(st.st_mode) || IsSameFile(source, target) || ::access(target.c_str(), W_OK) != 0))
        Fail(kTargetOpenError);

    std::filesystem::path directory = target.parent_path();
    if (directory.empty()) directory = ".";
    TemporaryFile out(directory);
    if (!out.IsOpen()) Fail(kTargetOpenError);
    if (exists) {
        // Keep the old file's owner (only the superuser may give a file away; otherwise the
        // copy belongs to the user) and its permissions.
        [[maybe_unused]] const int owned = ::fchown(out.Get(), st.st_uid, st.st_gid);
        ::fchmod(out.Get(), st.st_mode & 07777);
    }

    std::array<char, 64 * 1024> buffer;
    for (;;) {
        const ssize_t n = ::read(in.Get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail(kCopyError);
        if (n == 0) break;
        if (io::WriteAll(out.Get(), buffer.data(), static_cast<std::size_t>(n)) != 0)
            Fail(kCopyError);
    }
    if (!out.Commit(target)) Fail(kCopyError);
}

}  // namespace vovazed
