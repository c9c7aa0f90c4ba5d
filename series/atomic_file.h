// Files written whole or not at all: every report, table and batch output goes through here,
// so a full disk, a file-size limit or an interruption never leaves a cut file in place of an
// old one.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "series/file_io.h"

namespace vovazed::io {

// A write that failed; what() names the file and the reason.
class FileWriteError : public std::runtime_error {
  public:
    FileWriteError(const std::filesystem::path& path, const std::string& reason);
    const std::filesystem::path& Path() const { return path_; }
    const std::string& Reason() const { return reason_; }

  private:
    std::filesystem::path path_;
    std::string reason_;
};

// Temporary files of this program carry this prefix, so a user recognises one left by a killed
// run and can delete it safely.
inline constexpr std::string_view kTemporaryPrefix = ".vovazed-ider-";

// Collects the new contents of `target` in a temporary file beside it; Commit() flushes it to
// the disk and renames it into place. Destroyed without a successful Commit(), the temporary
// file is removed and the target is as it was. The target must be a regular file or not
// exist: a symbolic link, folder, pipe or device is refused (no report file replaces one).
// An existing target's permissions are kept.
class AtomicFile {
  public:
    explicit AtomicFile(std::filesystem::path target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Appends bytes; throws FileWriteError on any failure.
    void Write(std::string_view bytes);
    // Flush, fsync, rename over the target, fsync the folder; throws FileWriteError.
    void Commit();

    int Descriptor() const { return file_.Get(); }
    const std::filesystem::path& Target() const { return target_; }
    const std::filesystem::path& TemporaryPath() const { return temporary_; }

  private:
    void FlushBuffer();
    [[noreturn]] void Fail(int error) const;

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    FileHandle file_;
    std::string buffer_;
    bool committed_ = false;
};

// The whole of `contents` as the new `target`, through AtomicFile.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view contents);

// The reason of an errno (or of kNotRegularFile) in plain English.
std::string ErrorText(int error);

}  // namespace vovazed::io
