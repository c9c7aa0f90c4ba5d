// Files written whole or not at all: every report, table and batch output goes through here,
// so a full disk, a file-size limit or an interruption never leaves a cut file in place of an
// old one.
#pragma once

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model/message_text.h"
#include "series/file_io.h"

namespace vovazed::io {

// Marks a target that another writer held locked for longer than the wait allowed.
inline constexpr int kFileBusy = kErrorFileBusy;

// A write that failed; what() names the file and the reason. Error() is the errno behind it,
// kNotRegularFile, kFileBusy, or 0 when there is none.
class FileWriteError : public std::runtime_error {
  public:
    FileWriteError(const std::filesystem::path& path, const std::string& reason, int error = 0);
    const std::filesystem::path& Path() const { return path_; }
    const std::string& Reason() const { return reason_; }
    int Error() const { return error_; }

  private:
    std::filesystem::path path_;
    std::string reason_;
    int error_ = 0;
};

// How long a writer waits for another one to finish the same file.
inline constexpr std::chrono::milliseconds kLockWait{30000};

// Temporary files of this program carry this prefix, so a user recognises one left by a killed
// run and can delete it safely.
inline constexpr std::string_view kTemporaryPrefix = ".vovazed-ider-";

// Collects the new contents of `target` in a temporary file beside it; Commit() flushes it to
// the disk and renames it into place. Destroyed without a successful Commit(), the temporary
// file is removed and the target is as it was. The target must be a regular file or not
// exist: a symbolic link, folder, pipe or device is refused (no report file replaces one).
// An existing target's permissions are kept.
//
// One writer at a time: an existing target is locked (flock, exclusive) from construction
// until the object goes, so a second writer of the same file waits up to `lockWait` and then
// fails with kFileBusy. A new file needs no lock: whichever rename comes last wins whole.
// A successful Commit() also removes temporary files left in the folder by writers of this
// program that were killed (their process no longer exists).
class AtomicFile {
  public:
    explicit AtomicFile(std::filesystem::path target,
                        std::chrono::milliseconds lockWait = kLockWait);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Appends bytes; throws FileWriteError on any failure.
    void Write(std::string_view bytes);
    // Flush and fsync: every byte is on the disk in the temporary file, nothing is renamed
    // yet. Several files replaced together are all synced before the first is committed, so
    // that a full disk leaves every one of them as it was. Throws FileWriteError.
    void Sync();
    // Sync unless done, rename over the target, fsync the folder; throws FileWriteError.
    void Commit();

    // A read-only descriptor of the new contents, for keeping what was written at hand after
    // Commit() whatever later happens to the name. Only before Commit(); buffered bytes are
    // flushed first. Throws FileWriteError.
    FileHandle OpenForReading();

    int Descriptor() const { return file_.Get(); }
    const std::filesystem::path& Target() const { return target_; }
    const std::filesystem::path& TemporaryPath() const { return temporary_; }

  private:
    void FlushBuffer();
    void Lock(std::chrono::milliseconds wait);
    void RemoveStaleTemporaries() const;
    [[noreturn]] void Fail(int error) const;

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    FileHandle file_;
    FileHandle lock_;  // the existing target, locked while this object lives
    std::string buffer_;
    bool synced_ = false;
    bool committed_ = false;
};

// The whole of `contents` as the new `target`, through AtomicFile.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view contents);

using vovazed::FileRole;

// The reason of an errno (or of kNotRegularFile, kFileBusy): SystemErrorText.
std::string ErrorText(int error, Language language = Language::kEnglish,
                      FileRole role = FileRole::kWritten);

}  // namespace vovazed::io
