#include "series/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

namespace vovazed::io {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

std::filesystem::path DirectoryOf(const std::filesystem::path& target) {
    std::filesystem::path directory = target.parent_path();
    return directory.empty() ? std::filesystem::path(".") : directory;
}

}  // namespace

std::string ErrorText(int error) {
    if (error == kNotRegularFile) return "not a regular file (a link, folder, pipe or device)";
    if (error == ENOSPC) return "no space left on the device";
    if (error == EFBIG) return "the file is larger than allowed";
    if (error == ENAMETOOLONG) return "the file name is too long";
    return std::strerror(error);
}

FileWriteError::FileWriteError(const std::filesystem::path& path, const std::string& reason)
    : std::runtime_error(path.string() + ": " + reason), path_(path), reason_(reason) {}

AtomicFile::AtomicFile(std::filesystem::path target) : target_(std::move(target)) {
    if (!target_.has_filename()) throw FileWriteError(target_, "no file name");
    struct stat st {};
    const bool exists = ::lstat(target_.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) Fail(errno);
    if (exists && !S_ISREG(st.st_mode)) Fail(kNotRegularFile);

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
    throw FileWriteError(target_, ErrorText(error));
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

void AtomicFile::Commit() {
    if (committed_ || !file_.IsOpen()) throw FileWriteError(target_, "the file is closed");
    FlushBuffer();
    if (::fsync(file_.Get()) != 0) Fail(errno);
    if (const int error = file_.Close()) Fail(error);
    // The target may have become a link or a folder since it was checked; never replace one.
    struct stat st {};
    if (::lstat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) Fail(kNotRegularFile);
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) Fail(errno);
    committed_ = true;
    // The rename itself is durable only once the folder is.
    FileHandle directory(::open(DirectoryOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.IsOpen()) ::fsync(directory.Get());
}

void WriteFileAtomically(const std::filesystem::path& target, std::string_view contents) {
    AtomicFile file(target);
    file.Write(contents);
    file.Commit();
}

}  // namespace vovazed::io
