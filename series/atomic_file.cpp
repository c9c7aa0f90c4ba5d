#include "series/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>

namespace vovazed::io {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

std::filesystem::path DirectoryOf(const std::filesystem::path& target) {
    std::filesystem::path directory = target.parent_path();
    return directory.empty() ? std::filesystem::path(".") : directory;
}

// The process id in a temporary file name of this program, or nothing for another name.
std::optional<pid_t> WriterOfTemporary(std::string_view name) {
    if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(".tmp")) return std::nullopt;
    name.remove_prefix(kTemporaryPrefix.size());
    name.remove_suffix(4);
    pid_t pid = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (ec != std::errc() || pid <= 0 || end == name.data() + name.size() || *end != '-')
        return std::nullopt;
    std::string_view counter(end + 1, name.data() + name.size() - end - 1);
    if (counter.empty() || counter.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return pid;
}

}  // namespace

std::string ErrorText(int error, Language language, FileRole role) {
    return SystemErrorText(error, language, role);
}

FileWriteError::FileWriteError(const std::filesystem::path& path, const std::string& reason,
                               int error)
    : std::runtime_error(path.string() + ": " + reason),
      path_(path),
      reason_(reason),
      error_(error) {}

AtomicFile::AtomicFile(std::filesystem::path target, std::chrono::milliseconds lockWait)
    : target_(std::move(target)) {
    if (!target_.has_filename()) throw FileWriteError(target_, "no file name");
    struct stat st {};
    const bool exists = ::lstat(target_.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) Fail(errno);
    if (exists && !S_ISREG(st.st_mode)) Fail(kNotRegularFile);
    if (exists) Lock(lockWait);

    // A short name of its own: one derived from the target's could exceed the name length
    // limit although the target's name does not.
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path directory = DirectoryOf(target_);
    int error = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = directory / (std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-" +
                                  std::to_string(counter++) + ".tmp");
        const int fd =
            ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0) {
            file_ = FileHandle(fd);
            break;
        }
        error = errno;
        if (error != EEXIST) break;
    }
    if (!file_.IsOpen()) {
        temporary_.clear();
        Fail(error);
    }
    if (exists) {
        // Keep the old file's owner where allowed and its permissions.
        [[maybe_unused]] const int owned = ::fchown(file_.Get(), st.st_uid, st.st_gid);
        ::fchmod(file_.Get(), st.st_mode & 07777);
    }
    buffer_.reserve(kBufferSize);
}

AtomicFile::~AtomicFile() {
    file_.Close();
    if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

void AtomicFile::Fail(int error) const {
    throw FileWriteError(target_, ErrorText(error), error);
}

// The lock is taken on the file the name leads to and kept only if the name still leads there
// once it is held: a writer that waited for another one must lock the file that one renamed
// into place, not the replaced one.
void AtomicFile::Lock(std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        int error = 0;
        FileHandle file(OpenRegularFile(target_, O_RDONLY | O_NOFOLLOW, error));
        if (error == kNotRegularFile) Fail(kNotRegularFile);
        // Gone meanwhile (nothing to lock) or unreadable (root never is): write unlocked.
        if (!file.IsOpen()) return;
        if (::flock(file.Get(), LOCK_EX | LOCK_NB) == 0) {
            struct stat held {};
            struct stat named {};
            if (::fstat(file.Get(), &held) != 0 || ::lstat(target_.c_str(), &named) != 0 ||
                (held.st_dev == named.st_dev && held.st_ino == named.st_ino)) {
                lock_ = std::move(file);
                return;
            }
            continue;  // replaced while waiting: lock the new file
        }
        // A file system without locks: the rename alone keeps the file whole.
        if (errno != EWOULDBLOCK && errno != EINTR) return;
        if (std::chrono::steady_clock::now() >= deadline) Fail(kFileBusy);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Only files whose writer is gone: a live process of this program may still be writing its
// own, and the name does not tell which target a temporary file was for.
void AtomicFile::RemoveStaleTemporaries() const {
    DIR* directory = ::opendir(DirectoryOf(target_).c_str());
    if (directory == nullptr) return;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(directory)) {
        const std::optional<pid_t> writer = WriterOfTemporary(entry->d_name);
        if (!writer || *writer == self) continue;
        if (::kill(*writer, 0) == 0 || errno != ESRCH) continue;
        struct stat st {};
        if (::fstatat(::dirfd(directory), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode))
            ::unlinkat(::dirfd(directory), entry->d_name, 0);
    }
    ::closedir(directory);
}

FileHandle AtomicFile::OpenForReading() {
    if (committed_ || !file_.IsOpen()) throw FileWriteError(target_, "the file is closed");
    FlushBuffer();
    const int fd = ::open(temporary_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) Fail(errno);
    return FileHandle(fd);
}

void AtomicFile::FlushBuffer() {
    if (buffer_.empty()) return;
    const int error = WriteAll(file_.Get(), buffer_.data(), buffer_.size());
    buffer_.clear();
    if (error != 0) Fail(error);
}

void AtomicFile::Write(std::string_view bytes) {
    if (committed_ || !file_.IsOpen()) throw FileWriteError(target_, "the file is closed");
    if (buffer_.size() + bytes.size() > kBufferSize) FlushBuffer();
    if (bytes.size() >= kBufferSize) {
        if (const int error = WriteAll(file_.Get(), bytes.data(), bytes.size())) Fail(error);
        return;
    }
    buffer_.append(bytes);
}

void AtomicFile::Sync() {
    if (synced_) return;
    if (committed_ || !file_.IsOpen()) throw FileWriteError(target_, "the file is closed");
    FlushBuffer();
    if (::fsync(file_.Get()) != 0) Fail(errno);
    if (const int error = file_.Close()) Fail(error);
    synced_ = true;
}

void AtomicFile::Commit() {
    if (committed_) throw FileWriteError(target_, "the file is closed");
    Sync();
    // The target may have become a link or a folder since it was checked; never replace one.
    struct stat st {};
    if (::lstat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) Fail(kNotRegularFile);
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) Fail(errno);
    committed_ = true;
    // The rename itself is durable only once the folder is.
    FileHandle directory(::open(DirectoryOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.IsOpen()) ::fsync(directory.Get());
    lock_.Close();
    RemoveStaleTemporaries();
}

void WriteFileAtomically(const std::filesystem::path& target, std::string_view contents) {
    AtomicFile file(target);
    file.Write(contents);
    file.Commit();
}

}  // namespace vovazed::io
